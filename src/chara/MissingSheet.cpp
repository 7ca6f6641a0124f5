// Missing-sheet reports, once each.
#include "chara/MissingSheet.h"

#include <set>
#include <utility>

#include "platform/ErrorReport.h"

namespace {

// Keeps one process-wide set of character and sheet pairs, built on first use, and shows a message
// only for a pair whose insertion is new, until Reset empties the set.
std::set<std::pair<int, int>>& Reported()
{
    static std::set<std::pair<int, int>> reported;
    return reported;
}

}  // namespace

bool MissingSheet::Report(int charaId, int sheet)
{
    if (!Reported().insert({charaId, sheet}).second) return false;
    ErrorReport::Show(u"NULLポインタ");
    return true;
}

void MissingSheet::Reset() { Reported().clear(); }
