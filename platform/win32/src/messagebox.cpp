/*
 * Records each MessageBox call, storing a null text or caption as empty. It returns the answers
 * queued by AnswerMessageBoxes in order; once the queue is empty, it picks the cancelling answer
 * for the box's button set.
 */
#include <win32sim.h>

#include <deque>

#include "sim_internal.h"

namespace {

std::vector<win32sim::MessageBoxRecord> g_boxes;
std::deque<int> g_answers;

int EscapeAnswer(UINT uType)
{
    // Only the button bits count: MB_YESNO gives IDNO, and MB_OK or an unknown set gives IDOK.
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

} // namespace

int MessageBox(HWND hOwner, LPCTSTR pszText, LPCTSTR pszCaption, UINT uType)
{
    g_boxes.push_back({ hOwner, pszText ? pszText : "", pszCaption ? pszCaption : "", uType });
    if (g_answers.empty())
        return EscapeAnswer(uType);
    int nAnswer = g_answers.front();
    g_answers.pop_front();
    return nAnswer;
}

const std::vector<win32sim::MessageBoxRecord> &win32sim::MessageBoxes()
{
    return g_boxes;
}

void win32sim::AnswerMessageBoxes(std::initializer_list<int> answers)
{
    g_answers.insert(g_answers.end(), answers);
}

void win32sim::ResetMessageBoxes()
{
    g_boxes.clear();
    g_answers.clear();
}
