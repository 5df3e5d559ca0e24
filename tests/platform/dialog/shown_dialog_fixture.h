// A modeless dialog of a test's template, made and shown before each test and destroyed after it,
// for the tests of one kind of control.
#pragma once

#include <gtest/gtest.h>

#include "platform/dialog/dialog.h"
#include "platform/window/window.h"

class ShownDialogTest : public testing::Test {
 public:
  static void Pump() {
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
  }

 protected:
  ShownDialogTest(int templateId, DLGPROC proc) : m_template(templateId), m_proc(proc) {}

  void SetUp() override {
    dialog = platform::CreateDialogParam(nullptr, MAKEINTRESOURCE(m_template), nullptr, m_proc, 0);
    ASSERT_NE(dialog, nullptr);
    platform::ShowWindow(dialog, SW_SHOW);
    Pump();
  }
  void TearDown() override {
    if (platform::IsWindow(dialog)) platform::DestroyWindow(dialog);
    Pump();
  }
  HWND dialog = nullptr;

 private:
  int m_template;
  DLGPROC m_proc;
};
