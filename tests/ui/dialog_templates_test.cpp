// Reads the dialog templates back out of the compiled resources and checks
// every field against the layout the program is drawn to: windres adds
// styles of its own unless told otherwise, so the source alone proves little.
#include "ui/resource_ids.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The primary language sits in the low ten bits and the sublanguage above them: (1 << 10) + 0x0B =
// 1035.
const WORD finnish = MAKELANGID(0x0B, 0x01);  // 1035
// Shared by all three dialogs. The DS_SETFONT bit (0x40) is set in it, so font fields must follow
// the caption in each template.
const DWORD dialogStyle = 0x90C808C0;

// Used for both the expected and the decoded controls. Positions and sizes are in dialog units,
// and text holds "#n" when the template gives a resource ordinal instead of a caption.
struct Control {
  int id;
  std::string className;
  std::string text;
  short x, y, width, height;
  DWORD style;
  DWORD extendedStyle;
};

// Weight, italic and charset are stored only in extended templates and stay zero for the standard
// form. All the font fields keep their defaults when the style lacks DS_SETFONT.
struct Template {
  bool extended = false;
  DWORD style = 0, extendedStyle = 0;
  short x = 0, y = 0, width = 0, height = 0;
  std::string menu, windowClass, caption, fontName;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::vector<Control> controls;
};

// A forward-only cursor over the packed template data. Numbers are copied out with memcpy, so a
// field need not be aligned for its type. It has no notion of an end: callers must ask only for
// fields that the layout really holds, in their stored order.
class Reader {
 public:
  explicit Reader(const BYTE* start) : start_(start), at_(start) {}
  WORD word() { WORD v; memcpy(&v, at_, 2); at_ += 2; return v; }
  DWORD dword() { DWORD v; memcpy(&v, at_, 4); at_ += 4; return v; }
  BYTE byte() { return *at_++; }
  // A name or an ordinal, written "#n" for the ordinal; atoms of the
  // predefined control classes read as their names.
  std::string nameOrOrdinal(bool isClass) {
    // This word decides the form: 0xFFFF announces an ordinal in the next word, 0 is an empty
    // string that takes up just this word, and anything else is already the first character.
    WORD first = word();
    if (first == 0xFFFF) {
      WORD ordinal = word();
      if (isClass) {
        switch (ordinal) {
          case 0x80: return "BUTTON";
          case 0x81: return "EDIT";
          case 0x82: return "STATIC";
        }
      }
      return "#" + std::to_string(ordinal);
    }
    std::string out;
    // The loop also consumes the terminating zero, leaving the cursor on the next field. Each
    // UTF-16 unit is cut down to one char, which suits the plain ASCII texts expected here.
    for (WORD c = first; c != 0; c = word()) out += static_cast<char>(c);
    // Window class names ignore case, so a class spelled out as "Button" must compare equal to the
    // atom 0x80.
    if (isClass) for (char& c : out) c = static_cast<char>(toupper(c));
    return out;
  }
  // Alignment counts from the start of the template, not from the memory address. From offset 26
  // the cursor moves to 28; at 28 it stays.
  void alignToDword() {
    while ((at_ - start_) % 4) ++at_;
  }

 private:
  const BYTE* start_;
  const BYTE* at_;
};

// Expects a freshly made Template: controls are appended and extended is only ever switched on, so
// a reused one would mix two dialogs. False means that the resource was not found.
bool loadTemplate(int id, Template& t) {
  HRSRC found = FindResourceExA(nullptr, RT_DIALOG, MAKEINTRESOURCEA(id), finnish);
  if (!found) return false;
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  Reader r(bytes);
  WORD count;
  // The second word of an extended template is the signature 0xFFFF. In a standard one it is the
  // upper half of the style, 0x90C8 for dialogStyle, so the two forms can't be confused here.
  if (reinterpret_cast<const WORD*>(bytes)[1] == 0xFFFF) {
    t.extended = true;
    // Version, signature and help id are passed over. The extended form then stores the extended
    // style before the style, the reverse of the standard form.
    r.word(); r.word(); r.dword();
    t.extendedStyle = r.dword();
    t.style = r.dword();
  } else {
    t.style = r.dword();
    t.extendedStyle = r.dword();
  }
  count = r.word();
  t.x = r.word(); t.y = r.word(); t.width = r.word(); t.height = r.word();
  t.menu = r.nameOrOrdinal(false);
  t.windowClass = r.nameOrOrdinal(false);
  t.caption = r.nameOrOrdinal(false);
  // Without DS_SETFONT these fields are absent, and reading them anyway would swallow the start of
  // the first control.
  if (t.style & DS_SETFONT) {
    t.pointSize = r.word();
    if (t.extended) { t.weight = r.word(); t.italic = r.byte(); t.charset = r.byte(); }
    t.fontName = r.nameOrOrdinal(false);
  }
  for (WORD i = 0; i < count; ++i) {
    // Strings and creation data can end on a two-byte boundary, but each control starts on a
    // four-byte one. Without this step every later field would be read from the wrong place.
    r.alignToDword();
    Control c;
    if (t.extended) {
      // The help id, which only extended controls have.
      r.dword();
      c.extendedStyle = r.dword();
      c.style = r.dword();
    } else {
      c.style = r.dword();
      c.extendedStyle = r.dword();
    }
    c.x = r.word(); c.y = r.word(); c.width = r.word(); c.height = r.word();
    // The id is 32 bits wide in the extended form and 16 in the standard one. Going through short
    // sign-extends it, so a stored 0xFFFF reads as -1, just as 0xFFFFFFFF does in the wide form.
    c.id = t.extended ? static_cast<int>(r.dword()) : static_cast<short>(r.word());
    c.className = r.nameOrOrdinal(true);
    c.text = r.nameOrOrdinal(false);
    // The byte count of the creation data, which is skipped so that the next control is aligned
    // from the true end of this one.
    WORD extra = r.word();
    for (WORD k = 0; k < extra; ++k) r.byte();
    t.controls.push_back(c);
  }
  return true;
}

void expectControls(const Template& t, const std::vector<Control>& expected) {
  // Stops before the loop if the counts differ, since indexing the shorter list would run past its
  // end. It leaves only this helper; the calling test goes on.
  ASSERT_EQ(expected.size(), t.controls.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Control& e = expected[i];
    const Control& a = t.controls[i];
    // The position is part of the message because many controls share the id -1 and some have no
    // text.
    SCOPED_TRACE("control " + std::to_string(i + 1) + " (" + e.text + ", id " +
                 std::to_string(e.id) + ")");
    EXPECT_EQ(e.id, a.id);
    EXPECT_EQ(e.className, a.className);
    EXPECT_EQ(e.text, a.text);
    EXPECT_EQ(e.x, a.x);
    EXPECT_EQ(e.y, a.y);
    EXPECT_EQ(e.width, a.width);
    EXPECT_EQ(e.height, a.height);
    EXPECT_EQ(e.style, a.style) << std::hex << "actual style 0x" << a.style;
    EXPECT_EQ(e.extendedStyle, a.extendedStyle);
  }
}

const DWORD CV = WS_CHILD | WS_VISIBLE;

TEST(DialogTemplates, ProgressDialog) {
  Template t;
  ASSERT_TRUE(loadTemplate(IDD_PROGRESS, t));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(dialogStyle, t.style);
  EXPECT_EQ(0u, t.extendedStyle);
  EXPECT_EQ(0, t.x);
  EXPECT_EQ(0, t.y);
  EXPECT_EQ(334, t.width);
  EXPECT_EQ(218, t.height);
  EXPECT_EQ("", t.menu);
  EXPECT_EQ("", t.windowClass);
  EXPECT_EQ("Veltra Uninstaller", t.caption);
  EXPECT_EQ(8, t.pointSize);
  EXPECT_EQ(0, t.weight);
  EXPECT_EQ(0, t.italic);
  EXPECT_EQ(1, t.charset);
  EXPECT_EQ("MS Sans Serif", t.fontName);
  const DWORD label = CV | WS_GROUP | SS_LEFT;
  // Without WS_VISIBLE the five phase markers start hidden, unlike the labels beside them.
  const DWORD marker = WS_CHILD | SS_ICON;
  // Controls are compared by position, so this list must keep the template's order. "#113", "#101"
  // and "#111" are ordinals of pictures, not captions.
  expectControls(t, {
      {-1, "STATIC", "", 110, 0, 223, 185, label, 0},
      {1017, "BUTTON", "Close", 278, 196, 50, 14,
       CV | WS_DISABLED | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {1000, "BUTTON", "Details...", 206, 196, 50, 14,
       WS_CHILD | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 0},
      {1001, "STATIC", "", 132, 155, 192, 17, label, 0},
      {-1, "STATIC", "#113", 0, 0, 111, 186, CV | SS_BITMAP | SS_CENTERIMAGE, 0},
      {-1, "STATIC", "#101", 132, 13, 20, 20, CV | SS_ICON, 0},
      {1016, "STATIC", "", 164, 15, 162, 16, label, 0},
      {-1, "STATIC", "Removing shared files", 164, 48, 132, 8, label, 0},
      {-1, "STATIC", "Restoring backup files", 164, 64, 132, 9, label | SS_CENTERIMAGE, 0},
      {-1, "STATIC", "Removing standard files", 164, 81, 132, 8, label, 0},
      {-1, "STATIC", "Removing directories", 164, 97, 132, 8, label, 0},
      {-1, "STATIC", "Removing registry entries", 164, 113, 132, 9, label | SS_CENTERIMAGE, 0},
      {1014, "STATIC", "#111", 132, 43, 20, 20, marker, 0},
      {1013, "STATIC", "#111", 132, 60, 20, 20, marker, 0},
      {1012, "STATIC", "#111", 132, 76, 20, 20, marker, 0},
      {1011, "STATIC", "#111", 132, 92, 20, 20, marker, 0},
      {1010, "STATIC", "#111", 132, 109, 20, 20, marker, WS_EX_TRANSPARENT},
      {-1, "STATIC", "", 0, 185, 334, 1, CV | SS_ETCHEDHORZ, 0},
  });
}

TEST(DialogTemplates, DetailsAndSharedFileDialogs) {
  // Both dialogs use the standard template form, which has no weight, italic or charset to
  // compare.
  struct Case {
    const char* name;
    int id;
    const char* caption;
    short width, height;
    std::vector<Control> controls;
  };
  const Case cases[] = {
      {"details", IDD_DETAILS, "Details", 258, 159,
       {{IDOK, "BUTTON", "Close", 103, 140, 50, 14, CV | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {1009, "EDIT", "", 3, 4, 250, 130,
         CV | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL,
         0}}},
      {"shared file", IDD_SHARED_FILE, "Remove shared file", 232, 68,
       {{1007, "BUTTON", "Yes to all", 7, 47, 50, 14, CV | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {1005, "BUTTON", "Yes", 63, 47, 50, 14, CV | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {1006, "BUTTON", "No", 119, 47, 50, 14, CV | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {1008, "BUTTON", "No to all", 175, 47, 50, 14, CV | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {1003, "STATIC", "", 7, 7, 218, 28, CV | WS_GROUP | SS_LEFT, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template t;
    ASSERT_TRUE(loadTemplate(c.id, t));
    EXPECT_FALSE(t.extended);
    EXPECT_EQ(dialogStyle, t.style);
    EXPECT_EQ(0u, t.extendedStyle);
    EXPECT_EQ(0, t.x);
    EXPECT_EQ(0, t.y);
    EXPECT_EQ(c.width, t.width);
    EXPECT_EQ(c.height, t.height);
    EXPECT_EQ("", t.menu);
    EXPECT_EQ("", t.windowClass);
    EXPECT_EQ(c.caption, t.caption);
    EXPECT_EQ(8, t.pointSize);
    EXPECT_EQ("MS Sans Serif", t.fontName);
    expectControls(t, c.controls);
  }
}

// The pictures, read back in the form the dialogs load them.
TEST(DialogTemplates, PicturesHaveTheirSizesAndDepths) {
  // A bitmap resource carries no file header, so its data begins directly with the
  // BITMAPINFOHEADER.
  HRSRC strip = FindResourceExA(nullptr, RT_BITMAP, MAKEINTRESOURCEA(IDB_SIDE_STRIP), finnish);
  ASSERT_NE(nullptr, strip);
  const BITMAPINFOHEADER* info =
      static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, strip)));
  EXPECT_EQ(165, info->biWidth);
  EXPECT_EQ(301, info->biHeight);
  EXPECT_EQ(8, info->biBitCount);

  struct Icon {
    const char* name;
    int id;
    WORD bitCount;
  };
  const Icon icons[] = {{"program icon", IDI_UNINSTALLER, 4}, {"phase marker", IDI_PHASE_MARKER, 1}};
  // An icon takes two lookups: the group resource is only a directory, and the id in its entry
  // leads to the RT_ICON resource with the pixels.
  for (const Icon& icon : icons) {
    SCOPED_TRACE(icon.name);
    HRSRC group = FindResourceExA(nullptr, RT_GROUP_ICON, MAKEINTRESOURCEA(icon.id), finnish);
    ASSERT_NE(nullptr, group);
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    WORD count;
    // The directory starts with three words, reserved, type and count, which puts the count at
    // offset 4 and the first entry at 6.
    memcpy(&count, dir + 4, 2);
    ASSERT_EQ(1, count);
    const BYTE* entry = dir + 6;  // GRPICONDIRENTRY: w, h, colours, 0, planes, bits, size, id
    EXPECT_EQ(32, entry[0]);
    EXPECT_EQ(32, entry[1]);
    // The colour count follows from the depth: 4 bits give 16 colours, 1 bit gives 2.
    EXPECT_EQ(icon.bitCount == 4 ? 16 : 2, entry[2]);
    WORD bits, imageId;
    memcpy(&bits, entry + 6, 2);
    memcpy(&imageId, entry + 12, 2);
    EXPECT_EQ(icon.bitCount, bits);
    HRSRC image = FindResourceExA(nullptr, RT_ICON, MAKEINTRESOURCEA(imageId), finnish);
    ASSERT_NE(nullptr, image);
    const BITMAPINFOHEADER* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
    EXPECT_EQ(32, header->biWidth);
    // The height in an icon's header covers the colour image and the mask below it, 2 * 32 = 64.
    EXPECT_EQ(64, header->biHeight);
    EXPECT_EQ(icon.bitCount, header->biBitCount);
  }
}

}  // namespace
