// The Welcome, Folder and Finish pages run in this process on a thread of
// their own and are driven from the test's thread as a player would: keys,
// buttons, the questions they ask, the folder picker, and a drive without
// room through the free-space table.
#include "wizard/wizard_pages.h"

#include <windows.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include "installed_uninstaller.h"
#include "page_driver.h"
#include "ui_driver.h"
#include "wizard/wizard_ids.h"
#include "wizard/wizard_system.h"

namespace {

using namespace setup_wizard;
using page_driver::waitForPage;
using page_driver::waitForPopup;

// The signature shared by the Welcome, Folder and Finish pages, so that PageRun can show each of
// them. The int is PageNext, PageBack or PageCancel.
typedef int (*ShowPage)(HINSTANCE, WizardState&);

// A page shown on its own thread until it ends.
class PageRun {
 public:
  // The thread starts at once and works on the caller's state, so the state must be declared
  // before the PageRun and outlive it. thread_ and result_ have their initial values before this
  // body runs, so the new thread's result cannot be overwritten by them.
  PageRun(ShowPage show, WizardState& state) : show_(show), state_(state) {
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
  }
  // A test has to bring its page to an end: when an ASSERT leaves early with the page still open,
  // this waits ten seconds and then adds a failure of its own.
  ~PageRun() {
    if (WaitForSingleObject(thread_, 10000) != WAIT_OBJECT_0)
      ADD_FAILURE() << "the page did not end";
    CloseHandle(thread_);
  }
  // The running thread holds a pointer to this very object, and the handle must be closed once, so
  // there are no copies.
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  // The page's result once it has ended, or 0 when it is still shown.
  int result(DWORD timeoutMs = 10000) {
    // result_ is read only after the thread has ended, so the read cannot race with the write in
    // run. Tests also use the 0 the other way round: result(300) == 0 shows that the page stayed
    // open.
    return WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0 ? result_ : 0;
  }

 private:
  static DWORD WINAPI run(void* context) {
    PageRun* self = static_cast<PageRun*>(context);
    self->result_ = self->show_(GetModuleHandleA(nullptr), self->state_);
    return 0;
  }
  ShowPage show_;
  WizardState& state_;
  HANDLE thread_ = nullptr;
  int result_ = 0;
};

// The pages run on a thread of this process, so its own id is the one to search.
HWND pageWith(int control) { return waitForPage(GetCurrentProcessId(), control, 10000); }

// Answers the question the page asked with `answer`; false when none came.
bool answer(HWND page, int answer, std::string* question = nullptr) {
  // The text is read before the button is pressed, because the box is gone afterwards. Waiting for
  // it to go keeps the next waitForPopup on the same page from finding this old box again.
  HWND box = waitForPopup(page, 10000);
  if (!box) return false;
  if (question) *question = ui_driver::staticTexts(box);
  ui_driver::pressButton(box, answer);
  return page_driver::waitUntilGone(box, 10000);
}

// The numbers matter to the folder tests: 5000 bytes are needed, so 4999 free is one too few and
// 5000 is just enough. The folder lies directly inside the game's folder, so it is accepted as it
// stands.
WizardState sampleState() {
  WizardState state;
  state.summary.productName = "Page Test Mod";
  state.summary.productVersion = "3.1";
  state.summary.files = 2;
  state.folder = "C:\\Games\\Vormag\\PageMod";
  state.gameFolder = "C:\\Games\\Vormag";
  state.neededBytes = 5000;
  state.longestPathBelow = 20;
  return state;
}

TEST(WizardWelcome, NamesTheModAndCancelAsksBeforeLeaving) {
  WizardState state = sampleState();
  PageRun run(showWelcomePage, state);
  HWND page = pageWith(IDC_WELCOME_TEXT);
  ASSERT_TRUE(page != nullptr);
  EXPECT_NE(std::string::npos,
            page_driver::controlText(page, IDC_WELCOME_TEXT).find("Page Test Mod 3.1"));

  // Esc asks; No stays.
  ASSERT_TRUE(ui_driver::pressKey(page, ui_driver::KeyEscape));
  std::string question;
  ASSERT_TRUE(answer(page, IDNO, &question));
  EXPECT_NE(std::string::npos, question.find("leave the setup")) << question;
  EXPECT_EQ(0, run.result(300));
  // The close box asks too; Yes leaves.
  ASSERT_TRUE(ui_driver::pressCloseBox(page));
  ASSERT_TRUE(answer(page, IDYES));
  EXPECT_EQ(PageCancel, run.result());
}

TEST(WizardWelcome, EnterAndAltNGoOn) {
  for (bool alt : {false, true}) {
    SCOPED_TRACE(alt ? "Alt+N" : "Enter");
    WizardState state = sampleState();
    PageRun run(showWelcomePage, state);
    HWND page = pageWith(IDC_WELCOME_TEXT);
    ASSERT_TRUE(page != nullptr);
    ASSERT_TRUE(alt ? ui_driver::pressAltLetter(page, 'n')
                    : ui_driver::pressKey(page, ui_driver::KeyEnter));
    EXPECT_EQ(PageNext, run.result());
  }
}

// The free space the test gives, in place of the drive's.
uint64_t fakeFree = 0;
// The function gets no context pointer, so the amount reaches it through the global fakeFree.
bool fakeFreeSpace(const char*, uint64_t* freeBytes) {
  *freeBytes = fakeFree;
  return true;
}

// Puts fakeFreeSpace into the wizard's system table for one scope. saved is initialized before the
// constructor's body, so it holds the table as it was. Declare it before the PageRun: destruction
// runs in reverse, so the page has ended before the table is put back.
struct FreeSpaceOf {
  WizardSystem saved = wizardSystem;
  explicit FreeSpaceOf(uint64_t bytes) {
    fakeFree = bytes;
    wizardSystem.freeSpace = fakeFreeSpace;
  }
  ~FreeSpaceOf() { wizardSystem = saved; }
};

void typeFolder(HWND page, const std::string& folder) {
  SetWindowTextA(GetDlgItem(page, IDC_FOLDER_EDIT), folder.c_str());
}

TEST(WizardFolder, NextIsRefusedWithTheReasonAndThePageStays) {
  struct Case {
    const char* name;
    std::string folder;
    uint64_t freeBytes;
    std::string reason;
  };
  // Each case has one thing wrong. The first folder is sound but the drive is one byte short of
  // the 5000 needed; the others have 1 << 20 bytes free, so only the folder can be the reason.
  const Case cases[] = {
      {"a drive without room", "C:\\Games\\Vormag\\PageMod", 4999, "not enough space on C:"},
      {"outside the game's folder", "C:\\Other\\PageMod", 1 << 20, "does not lie directly inside"},
      {"a path that leaves its folder", "C:\\Games\\Vormag\\..\\PageMod", 1 << 20, "full path"},
      {"no full path", "PageMod", 1 << 20, "full path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeSpaceOf free(c.freeBytes);
    WizardState state = sampleState();
    PageRun run(showFolderPage, state);
    HWND page = pageWith(IDC_FOLDER_EDIT);
    ASSERT_TRUE(page != nullptr);
    typeFolder(page, c.folder);
    ASSERT_TRUE(ui_driver::pressKey(page, ui_driver::KeyEnter));
    std::string refusal;
    ASSERT_TRUE(answer(page, IDOK, &refusal));
    EXPECT_NE(std::string::npos, refusal.find(c.reason)) << refusal;
    EXPECT_EQ(0, run.result(300));
    ASSERT_TRUE(ui_driver::pressButton(page, IDCANCEL));
    ASSERT_TRUE(answer(page, IDYES));
    EXPECT_EQ(PageCancel, run.result());
    // A refused folder never reaches the state: after the cancel it still holds the folder from
    // sampleState, not the typed one.
    EXPECT_EQ("C:\\Games\\Vormag\\PageMod", state.folder);
  }
}

TEST(WizardFolder, ShowsTheSpaceAndTakesASoundFolder) {
  // Exactly as much free as needed, which must be enough. Both texts come from 5000 / 1024 = 4.88,
  // shown as 4.9 KB.
  FreeSpaceOf free(5000);
  WizardState state = sampleState();
  PageRun run(showFolderPage, state);
  HWND page = pageWith(IDC_FOLDER_EDIT);
  ASSERT_TRUE(page != nullptr);
  EXPECT_EQ("C:\\Games\\Vormag\\PageMod", page_driver::controlText(page, IDC_FOLDER_EDIT));
  EXPECT_EQ("4.9 KB", page_driver::controlText(page, IDC_FOLDER_NEEDED));
  EXPECT_EQ("4.9 KB on C:", page_driver::controlText(page, IDC_FOLDER_FREE));
  EXPECT_NE(std::string::npos,
            page_driver::controlText(page, IDC_FOLDER_HINT).find("C:\\Games\\Vormag."));
  // Another letter case and a trailing backslash are the same folder.
  typeFolder(page, "c:\\games\\vormag\\Other Mod\\");
  ASSERT_TRUE(ui_driver::pressButton(page, IDOK));
  EXPECT_EQ(PageNext, run.result());
  // The typed letter case is kept, while the trailing backslash is dropped.
  EXPECT_EQ("c:\\games\\vormag\\Other Mod", state.folder);
}

// Alt+B opens the system's folder picker at the typed folder; a folder
// picked there gets the mod's folder name below it. Back keeps the choice.
TEST(WizardFolder, BrowsePicksAFolderAndBackKeepsIt) {
  installed_uninstaller::TestFolder games("WizardBrowse");
  const std::string game = games.file("Vormag");
  ASSERT_TRUE(CreateDirectoryA(game.c_str(), nullptr)) << GetLastError();
  WizardState state = sampleState();
  // The test's folders lie elsewhere than sampleState's game folder, so the state names none here.
  state.gameFolder.clear();
  state.folder = games.path + "\\PageMod";
  PageRun run(showFolderPage, state);
  HWND page = pageWith(IDC_FOLDER_EDIT);
  ASSERT_TRUE(page != nullptr);
  ASSERT_TRUE(ui_driver::pressAltLetter(page, 'b'));
  HWND picker = waitForPopup(page, 10000);
  ASSERT_TRUE(picker != nullptr);
  // TRUE says that the last argument is a path and not an item list. The picker belongs to this
  // process, so it can read the pointer, and SendMessage returns only after the selection was
  // handled, before OK is pressed.
  SendMessageA(picker, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(game.c_str()));
  ASSERT_TRUE(ui_driver::pressButton(picker, IDOK));
  ASSERT_TRUE(page_driver::waitUntilGone(picker, 10000));
  EXPECT_EQ(game + "\\PageMod", page_driver::controlText(page, IDC_FOLDER_EDIT));

  // A second picker that is cancelled must leave the folder from the first one in the edit field.
  ASSERT_TRUE(ui_driver::pressAltLetter(page, 'b'));
  picker = waitForPopup(page, 10000);
  ASSERT_TRUE(picker != nullptr);
  ASSERT_TRUE(ui_driver::pressButton(picker, IDCANCEL));
  ASSERT_TRUE(page_driver::waitUntilGone(picker, 10000));
  EXPECT_EQ(game + "\\PageMod", page_driver::controlText(page, IDC_FOLDER_EDIT));

  ASSERT_TRUE(ui_driver::pressButton(page, IDC_WIZARD_BACK));
  EXPECT_EQ(PageBack, run.result());
  EXPECT_EQ(game + "\\PageMod", state.folder);
}

TEST(WizardFinish, StartTheModNowOnlyWithALauncherAndOnlyByFinish) {
  struct Case {
    const char* name;
    bool hasLauncher;
    bool untick;
    bool escape;
    int result;
    bool starts;
  };
  // Esc ends this page without a question, and the launcher then stays unstarted although its box
  // is still ticked.
  const Case cases[] = {
      {"launcher, Finish", true, false, false, PageNext, true},
      {"launcher unticked, Finish", true, true, false, PageNext, false},
      {"launcher, Esc", true, false, true, PageCancel, false},
      {"no launcher, Finish", false, false, false, PageNext, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardState state = sampleState();
    state.summary.hasLauncher = c.hasLauncher;
    PageRun run(showFinishPage, state);
    HWND page = pageWith(IDC_FINISH_TEXT);
    ASSERT_TRUE(page != nullptr);
    EXPECT_NE(std::string::npos, page_driver::controlText(page, IDC_FINISH_TEXT)
                                     .find("installed into C:\\Games\\Vormag\\PageMod"));
    const ui_driver::Control start = ui_driver::controlById(page, IDC_FINISH_START);
    EXPECT_EQ(c.hasLauncher, start.visible);
    // The box starts out ticked, so one press clears it.
    if (c.untick) ui_driver::pressButton(page, IDC_FINISH_START);
    ASSERT_TRUE(ui_driver::pressKey(page, c.escape ? ui_driver::KeyEscape : ui_driver::KeyEnter));
    EXPECT_EQ(c.result, run.result());
    // startLauncher is looked at after result() has waited for the page's thread.
    EXPECT_EQ(c.starts, state.startLauncher);
  }
}

}  // namespace
