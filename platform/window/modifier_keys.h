// The modifier keys (Shift, Ctrl, Alt) as the program heard them: from the key events the toolkit
// delivered, and as recorded with each key message.
//
// Contract (GUI thread only; elsewhere nothing is held and nothing recorded):
// - HeardModifiers: what the key events delivered so far say, whichever widget took them. A key is
//   down from its press to its release, and knows whether its press came from the keyboard (a
//   native key code) or from simulated input. A key event from the keyboard also carries the state
//   of all three at that moment, which replaces what was heard: a release the program never got
//   (sent to a window a modal dialog blocked) is forgotten at the next key. Losing the user's
//   attention releases them all.
// - RecordedModifiers: the state recorded with the key message that the pump handed out last (with
//   the key itself when it is a modifier), for as long as that message is being processed: until
//   the pump hands out another message or finds nothing left to take, and only while no modifier
//   has changed since it was handed out (a change then is newer input than the message). nullopt
//   otherwise. Keys that waited in the queue are so judged by the modifiers they were pressed with,
//   however late they are processed.
#pragma once

#include <optional>

namespace platform {

struct ModifierKeys {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool operator==(const ModifierKeys&) const = default;
};

struct HeardModifier {
  bool down = false;
  bool fromKeyboard = false;
};

struct HeardModifierKeys {
  HeardModifier shift;
  HeardModifier control;
  HeardModifier alt;
};

const HeardModifierKeys& HeardModifiers();
// Which of them are down, as a key message records them.
ModifierKeys HeardModifiersDown();
std::optional<ModifierKeys> RecordedModifiers();

// For the message queue: a message is handed out with the state recorded with it (nullopt for one
// that is no key's), or the queue was found empty.
void HandOutMessageModifiers(std::optional<ModifierKeys> recorded);
void QueueFoundEmpty();

}  // namespace platform
