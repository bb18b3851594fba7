// TImage: a rectangle of its form that shows a picture at the picture's own
// size from the control's top-left corner, clipped to the control (no
// stretching, no centring, no automatic sizing).
#ifndef LAUNCHER_TOOLKIT_IMAGE_H
#define LAUNCHER_TOOLKIT_IMAGE_H

#include <windows.h>

#include "text.h"

struct TForm;

enum ImageLoadResult {
  imageLoaded = 1,
  imageUnknownFormat = -1,  // the file name's extension names no format we read
  imageUnreadable = -2,     // missing, unreadable or not a valid picture
};

struct TImage {
  TImage(TForm* owner, int left, int top, int width, int height);
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;
  ~TImage();

  // Loads the picture from a file; the extension of the name picks the
  // format (".bmp": a Windows bitmap). The file is read whole and closed
  // before this returns. On failure the current picture is kept.
  int loadFromFile(const Text& fileName);

  bool hasPicture() const { return bitmap != NULL; }

  // Draws the picture into the owner's client area device context.
  void paint(HDC dc) const;

 private:
  TForm* owner;
  RECT bounds;
  HBITMAP bitmap;

  static void paintOn(void* image, HDC dc);
};

#endif
