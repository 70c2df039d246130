// The C interface against the real server and peers: a thread of the test,
// as a Java thread, drives a list, a choice read through a combo, a text
// area, an image and its graphics context through the C functions, and
// reads back what each set: the functions' codes and slots and the
// server's tables agree.
#include <gtest/gtest.h>

#include <kivaddress.h>
#include <kivinterface.h>
#include <typeconverter.h>

#include <string>

#include "requestserver.h"

namespace {

using CInterfaceRoadTest = RequestServerTest;

TPtrC16 Text(const char16_t* aText) { return TPtrC16(reinterpret_cast<const TText16*>(aText)); }

TEST_F(CInterfaceRoadTest, EachFamilysSettersAreReadBackThroughItsGetters) {
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    const int shell = Shell_New(display, 0, &error);
    ASSERT_NE(shell, 0);

    // A list: items added, two of them selected in multiple mode.
    const int list = List_New(shell, 0, &error);
    ASSERT_NE(list, 0);
    TPtrC16 items[] = {Text(u"alpha"), Text(u"beta"), Text(u"gamma")};
    for (int i = 0; i < 3; ++i) List_Add(list, &items[i], i, &error);
    List_SetMultipleMode(list, 1, &error);
    List_Select(list, 0, &error);
    List_Select(list, 2, &error);
    EXPECT_EQ(List_GetSelectionCount(list, &error), 2);
    EXPECT_EQ(List_IsSelected(list, 1, &error), 0);
    EXPECT_EQ(List_IsSelected(list, 2, &error), 1);
    int length = 0;
    int shouldFree = 0;
    int* indices = List_GetSelectionIndices(list, &length, &shouldFree, &error);
    ASSERT_EQ(length, 2);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 2);
    if (shouldFree) freeNativeIntArray(indices);

    // A combo: items through the choice functions, its own text.
    const int combo = Combo_New(shell, 0, &error);
    ASSERT_NE(combo, 0);
    TPtrC16 first = Text(u"one");
    TPtrC16 second = Text(u"two");
    Choice_AddItem(combo, &first, 0, &error);
    Choice_AddItem(combo, &second, 1, &error);
    Choice_SelectItem(combo, 1, &error);
    EXPECT_EQ(Choice_GetSelectedItemIndex(combo, &error), 1);
    TPtrC16 typed = Text(u"typed");
    Combo_SetText(combo, &typed, &error);
    EXPECT_EQ(Taken(Combo_GetText(combo, &shouldFree, &error), shouldFree), u"typed");

    // A text area: its text, a selection and the selected text.
    const int area = TextArea_New(shell, 0, &error);
    ASSERT_NE(area, 0);
    TPtrC16 words = Text(u"some words here");
    AbstractTextComponent_SetText(area, &words, &error);
    EXPECT_EQ(AbstractTextComponent_GetCharCount(area, &error), 15);
    AbstractTextComponent_SetSelection(area, 5, 10, &error);
    int start = -1;
    int end = -1;
    AbstractTextComponent_GetSelection(area, &start, &end, &error);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(Taken(AbstractTextComponent_GetSelectionText(area, &shouldFree, &error), shouldFree), u"words");
    EXPECT_EQ(Taken(AbstractTextComponent_GetText(area, &shouldFree, &error), shouldFree), u"some words here");
    EXPECT_EQ(TextArea_GetLineCount(area, &error), 1);

    // An image filled in part through its graphics context, read back as
    // ARGB pixels.
    const int image = Image_NewFromSize(display, 8, 4, 0xFFFFFFFF, &error);
    ASSERT_NE(image, 0);
    const int graphics = Image_NewGraphics(image, &error);
    ASSERT_NE(graphics, 0);
    const int red = Color_New(display, 255, 0, 0, &error);
    Graphics_SetBackground(graphics, red, &error);  // fills take the background
    Graphics_FillRectangle(graphics, 2, 1, 3, 2, &error);
    int pixels[8 * 4] = {};
    Image_GetRGB(image, 0, 0, 8, 4, 0, 8, pixels, &error);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool filled = x >= 2 && x < 5 && y >= 1 && y < 3;
        EXPECT_EQ(TUint32(pixels[y * 8 + x]), filled ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
      }
    }
    Graphics_Dispose(graphics, &error);
    Image_Dispose(image, &error);
    Color_Dispose(red, &error);
    EXPECT_EQ(error.error_code, 0);

    Widget_Dispose(shell, &error);
    aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
    Fakes().session = nullptr;
  });
}

}  // namespace
