#include "wizard/wizard_progress.h"

#include <commctrl.h>

#include "setup_texts.h"
#include "wizard/wizard_ids.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace setup_wizard {

namespace {

const DWORD kDrawInterval = 50;

ProgressPage* pageOf(HWND window) {
  return reinterpret_cast<ProgressPage*>(GetWindowLongPtrA(window, DWLP_USER));
}

// Cancel asks; while it asks, the engine waits inside the call that took
// the click, and a second click cannot come.
void askCancel(HWND window) {
  ProgressPage* page = pageOf(window);
  if (!page || page->cancelled) return;
  EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
  if (MessageBoxA(window, cancelQuestionText().c_str(), setup_program::kSetupCaption,
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    page->cancelled = true;
    // Drawn now: the undo takes no messages.
    SetDlgItemTextA(window, IDC_PROGRESS_STATUS, undoingText().c_str());
    UpdateWindow(window);
    return;
  }
  EnableWindow(GetDlgItem(window, IDCANCEL), TRUE);
}

INT_PTR CALLBACK progressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      reinterpret_cast<ProgressPage*>(lParam)->titleFont = lookOfPage(window);
      SendDlgItemMessageA(window, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, kProgressRange);
      return TRUE;
    case WM_COMMAND:
      // Cancel, Esc and the close box all ask.
      if (LOWORD(wParam) == IDCANCEL) askCancel(window);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return whiteBackground(wParam);
  }
  return FALSE;
}

void takeMessages(HWND window) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (window && IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void draw(ProgressPage& page, bool now) {
  if (!page.window) return;
  DWORD tick = GetTickCount();
  if (!now && tick - page.lastDrawn < kDrawInterval) return;
  page.lastDrawn = tick;
  SendDlgItemMessageA(page.window, IDC_PROGRESS_BAR, PBM_SETPOS,
                      progressPosition(page.bytesDone, page.bytesTotal), 0);
  SetDlgItemTextA(page.window, IDC_PROGRESS_FILE, page.currentFile.c_str());
  takeMessages(page.window);
}

int countBytes(void* context, const void* bytes, uint32_t count) {
  ProgressPage& page = *static_cast<ProgressPage*>(context);
  int result = page.innerSink(page.innerSinkContext, bytes, count);
  page.bytesDone += count;
  draw(page, false);
  return result;
}

int extractCounted(void* context, uint32_t entry, setup_install::EntrySink sink,
                   void* sinkContext) {
  ProgressPage& page = *static_cast<ProgressPage*>(context);
  page.currentFile = entry < page.pathOfEntry.size() ? page.pathOfEntry[entry] : std::string();
  page.innerSink = sink;
  page.innerSinkContext = sinkContext;
  const uint64_t size = entry < page.sizeOfEntry.size() ? page.sizeOfEntry[entry] : 0;
  // A file written again (a try again) counts once.
  if (entry < page.entryCounted.size() && page.entryCounted[entry]) page.bytesDone -= size;
  const uint64_t start = page.bytesDone;
  draw(page, true);
  int result = page.inner.extract(page.inner.context, entry, countBytes, &page);
  page.bytesDone = start + size;
  if (entry < page.entryCounted.size()) page.entryCounted[entry] = true;
  return result;
}

bool keepGoing(void* context, uint32_t done, uint32_t total) {
  ProgressPage& page = *static_cast<ProgressPage*>(context);
  if (done == total) page.bytesDone = page.bytesTotal;
  draw(page, done == 0 || done == total);
  return !page.cancelled;
}

bool retryInUse(void* context, const std::string& path) {
  ProgressPage& page = *static_cast<ProgressPage*>(context);
  return MessageBoxA(page.window, inUseText(path).c_str(), setup_program::kSetupCaption,
                     MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
}

}  // namespace

int progressPosition(uint64_t done, uint64_t total) {
  if (total == 0 || done >= total) return total == 0 ? 0 : kProgressRange;
  if (done <= UINT64_MAX / kProgressRange) return static_cast<int>(done * kProgressRange / total);
  // done * kProgressRange would pass 64 bits; total is then large enough.
  return static_cast<int>(done / (total / kProgressRange));
}

void prepareProgress(const setup_install::InstallPlan& plan,
                     const std::vector<setup::PackageEntry>& entries,
                     const setup_install::EntrySource& inner, ProgressPage& page) {
  page.inner = inner;
  page.pathOfEntry.assign(entries.size(), std::string());
  page.sizeOfEntry.assign(entries.size(), 0);
  page.entryCounted.assign(entries.size(), false);
  page.bytesTotal = 0;
  for (const setup_install::InstallStep& step : plan.steps) {
    const bool writes = step.kind == setup_install::StepWriteFile ||
                        step.kind == setup_install::StepSharedFile ||
                        step.kind == setup_install::StepReplaceSystemFile;
    if (!writes || step.entry >= entries.size()) continue;
    page.pathOfEntry[step.entry] = step.path;
    page.sizeOfEntry[step.entry] = entries[step.entry].size;
    page.bytesTotal += entries[step.entry].size;
  }
}

bool openProgressPage(HINSTANCE instance, const std::string& status, ProgressPage& page) {
  page.window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_WIZARD_PROGRESS), nullptr,
                                   progressProc, reinterpret_cast<LPARAM>(&page));
  if (!page.window) return false;
  SetDlgItemTextA(page.window, IDC_PROGRESS_STATUS, status.c_str());
  takeMessages(page.window);
  return true;
}

void closeProgressPage(ProgressPage& page) {
  if (page.window) DestroyWindow(page.window);
  page.window = nullptr;
  if (page.titleFont) DeleteObject(page.titleFont);
  page.titleFont = nullptr;
  takeMessages(nullptr);
}

setup_install::EntrySource countingSourceOf(ProgressPage& page) {
  return setup_install::EntrySource{&page, extractCounted};
}

setup_install::InstallProgress progressOf(ProgressPage& page) {
  setup_install::InstallProgress progress = {&page, keepGoing, retryInUse};
  return progress;
}

}  // namespace setup_wizard
