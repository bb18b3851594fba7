#include "run/phase_dialogs.h"

#include "core/uninstaller_texts.h"
#include "phases/shared_count.h"
#include "ui/dialogs.h"
#include "ui/resource_ids.h"

namespace {

// The dialog ends with the id of the button pressed; -1 or 0 when it could
// not be shown, which is none of the answers.
int answerOf(INT_PTR dialogResult) {
  switch (dialogResult) {
    case IDC_ANSWER_YES:
      return SharedAnswerYes;
    case IDC_ANSWER_NO:
      return SharedAnswerNo;
    case IDC_ANSWER_YES_TO_ALL:
      return SharedAnswerYesToAll;
    case IDC_ANSWER_NO_TO_ALL:
      return SharedAnswerNoToAll;
    default:
      return 0;
  }
}

int askSharedFile(void* context, const char* path) {
  const QuestionOwner* owner = static_cast<const QuestionOwner*>(context);
  INT_PTR result = DialogBoxParamA(owner->instance, MAKEINTRESOURCEA(IDD_SHARED_FILE), owner->window,
                                   sharedFileDialogProc, reinterpret_cast<LPARAM>(path));
  return answerOf(result);
}

bool askRestoreBackups(void* context) {
  const QuestionOwner* owner = static_cast<const QuestionOwner*>(context);
  return MessageBoxA(owner->window, kBackupsQuestion, kUninstallerCaption, MB_YESNO) == IDYES;
}

}  // namespace

PhaseQuestions dialogQuestions(QuestionOwner& owner) {
  PhaseQuestions questions = {askSharedFile, askRestoreBackups, &owner};
  return questions;
}
