// TForm1: the splash window. It shows the mod's picture, starts the game
// with the mod's switches and waits, on a timer, for the game to change the
// screen resolution before it closes and gives the picture its plain name
// back.
#ifndef LAUNCHER_UNIT1_H
#define LAUNCHER_UNIT1_H

#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/timer.h"

struct TForm1 : TForm {
  TImage Image1;
  TTimer Timer1;

  TForm1();

  void FormShow();
  void Timer1Timer();
  // Runs however the form closes, so that no way out leaves the picture
  // under its working name, which would make every later start abort.
  void FormClose();

 private:
  bool pictureRenamed;  // "spl_scr" was (or may have been) renamed by this run

  void restorePictureName();
};

extern TForm1* Form1;

#endif
