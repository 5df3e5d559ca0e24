/*
 * Hands the document to the parser of the given outline type, which appends its entries to the
 * list; nothing here empties the list first.
 */
#include "editor/foundation/outline/outline_parsers.h"

void ParseOutlineOfType(CEditDoc& doc, int nOutlineType, COutlineItemList& list) {
  using namespace outline_type;
  switch (nOutlineType) {
    case kCpp: ParseOutlineCpp(doc, list); break;
    case kPlsql: ParseOutlinePlsql(doc, list); break;
    case kJava: ParseOutlineJava(doc, list); break;
    case kCobol: ParseOutlineCobol(doc, list); break;
    case kAsm: ParseOutlineAsm(doc, list); break;
    case kPerl: ParseOutlinePerl(doc, list); break;
    case kVisualBasic: ParseOutlineVb(doc, list); break;
    case kWzText: ParseOutlineWzText(doc, list); break;
    case kHtml: ParseOutlineHtml(doc, list); break;
    case kTex: ParseOutlineTex(doc, list); break;
    case kRuleFile: ParseOutlineByRules(doc, list); break;
    case kBookmarks: ParseOutlineBookmarks(doc, list); break;
    // kText, kTextTree, kTextList and every value not listed above end here, in the text-heading
    // parser.
    default: ParseOutlineText(doc, list); break;
  }
}
