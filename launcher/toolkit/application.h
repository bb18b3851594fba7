// TApplication: the program-wide application object. It knows the running
// executable, owns the main form (the first form created) and runs the
// message loop until that form closes.
#ifndef LAUNCHER_TOOLKIT_APPLICATION_H
#define LAUNCHER_TOOLKIT_APPLICATION_H

#include <new>

#include "text.h"

#include "form.h"

struct TApplication {
  TForm* mainForm;

  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Start-up work that must come before the first form is created.
  void initialize();

  // Creates a form of type Form, stores it in `reference` and makes it the
  // main form when there is none yet. The form lives until the program ends.
  template <class Form>
  void createForm(Form*& reference) {
    // Static storage: the form is never freed, and no allocation can fail.
    alignas(Form) static unsigned char storage[sizeof(Form)];
    reference = new (storage) Form();
    if (!mainForm) {
      mainForm = reference;
      reference->isMainForm = true;
    }
  }

  // Shows the main form (its show event runs before the loop starts) and
  // takes every message of the thread until the main form has closed.
  void run();

  // The running executable's full path.
  Text exeName() const;

  // The executable's file name without folder and extension.
  Text title() const;
};

extern TApplication Application;

#endif
