#include "image.h"

#include "form.h"

namespace {

bool hasExtension(const Text& fileName, const char* extension) {
  size_t dot = fileName.findLastOf(".");
  size_t slash = fileName.findLastOf("\\/:");
  if (dot == Text::npos || (slash != Text::npos && slash > dot)) return false;
  return lstrcmpiA(fileName.c_str() + dot + 1, extension) == 0;
}

}  // namespace

TImage::TImage(TForm* owner, int left, int top, int width, int height)
    : owner(owner), bitmap(NULL) {
  SetRect(&bounds, left, top, left + width, top + height);
  FormComponent component = {this, paintOn, nullptr, nullptr};
  owner->addComponent(component);
}

void TImage::paintOn(void* image, HDC dc) { static_cast<const TImage*>(image)->paint(dc); }

TImage::~TImage() {
  if (bitmap) DeleteObject(bitmap);
}

int TImage::loadFromFile(const Text& fileName) {
  if (!hasExtension(fileName, "bmp")) return imageUnknownFormat;
  HBITMAP loaded = static_cast<HBITMAP>(LoadImageA(NULL, fileName.c_str(), IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!loaded) return imageUnreadable;
  if (bitmap) DeleteObject(bitmap);
  bitmap = loaded;
  if (owner->handle()) InvalidateRect(owner->handle(), &bounds, TRUE);
  return imageLoaded;
}

void TImage::paint(HDC dc) const {
  if (!bitmap) return;
  BITMAP info;
  if (!GetObjectA(bitmap, sizeof info, &info)) return;
  int width = info.bmWidth < bounds.right - bounds.left ? info.bmWidth : bounds.right - bounds.left;
  int height = info.bmHeight < bounds.bottom - bounds.top ? info.bmHeight : bounds.bottom - bounds.top;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ previous = SelectObject(source, bitmap);
  BitBlt(dc, bounds.left, bounds.top, width, height, source, 0, 0, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}
