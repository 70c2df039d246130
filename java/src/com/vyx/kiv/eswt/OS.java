package com.vyx.kiv.eswt;

/**
 * Native bindings of the extended widget set. Every method is implemented in
 * kivpeer10 by the C function of the same name; handles are the addresses of
 * the native peers, 0 meaning none.
 */
public final class OS {
    private OS() {
    }

    public static native void Display_Beep(int handle);
    public static native void Display_ClearFocus(int handle);
    public static native int Display_GetDoubleClickTime(int handle);
    public static native int[] Display_GetInsets(int handle);
    public static native int Display_GetSystemColor(int handle, int id);
    public static native boolean Display_PostKeyEvent(int handle, int type, int keyCode, char character);
    public static native boolean Display_PostPointerEvent(int handle, int type, int button);
    public static native boolean Display_PostPointerMoveEvent(int handle, int x, int y);
    public static native void Display_SetAppName(String name);
    public static native void Display_SetFullScreenShell(int handle, int shellHandle);
    public static native void Display_StartTimer(int handle, int milliseconds, int timerId);

    public static native void Device_CopyArea(int handle, int image, int x, int y, int width, int height);
    public static native int Device_GetAvailableAcceleratedMemory(int handle);
    public static native int[] Device_GetDPI(int handle);
    public static native int Device_GetDepth(int handle);
    public static native int[] Device_GetDirectPaletteMasks(int handle);
    public static native void Device_GetIndexedPalette(int handle, byte[] red, byte[] green, byte[] blue);
    public static native int Device_GetSystemFont(int handle);
    public static native boolean Device_IsDirect(int handle);
    public static native int Device_NewGraphics(int handle);

    public static native boolean Shell_GetMaximized(int handle);
    public static native boolean Shell_GetMinimized(int handle);
    public static native int Shell_NewChild(int parentHandle, int style);
    public static native void Shell_SetDefaultButton(int shellHandle, int buttonHandle);
    public static native void Shell_SetImage(int handle, int imageHandle);
    public static native void Shell_SetMenuBar(int handle, int menuBarHandle);
    public static native void Shell_SetMinimized(int handle, boolean minimized);
    public static native void Shell_SetResizable(int handle, boolean resizable);

    public static native void Control_CopyArea(int handle, int image, int x, int y, int width, int height);
    public static native boolean Control_ForceFocus(int handle);
    public static native int Control_GetBackgroundRGB(int handle);
    public static native int Control_GetBorderWidth(int handle);
    public static native int Control_GetDefaultFont(int handle);
    public static native int Control_GetForegroundRGB(int handle);
    public static native int[] Control_GetMinimumSize(int handle);
    public static native boolean Control_InheritsBackground(int handle);
    public static native boolean Control_IsReparentable(int handle);
    public static native void Control_MoveAbove(int handle, int control);
    public static native void Control_MoveBelow(int handle, int otherHandle);
    public static native void Control_RedrawRegion(int handle, int x, int y, int width, int height);
    public static native void Control_SetBackground(int handle, int color);
    public static native void Control_SetCursor(int handle, int cursor);
    public static native void Control_SetEnabled(int handle, boolean enabled);
    public static native void Control_SetFont(int handle, int font);
    public static native void Control_SetForeground(int handle, int color);
    public static native boolean Control_SetParent(int handle, int parentHandle);
    public static native void Control_SetPointerCapture(int handle, boolean capture);
    public static native void Control_SetRedraw(int handle, boolean redraw);
    public static native void Control_Update(int handle, boolean updateChildren);

    public static native int Composite_New(int parentHandle, int style);

    public static native int[] Scrollable_GetAdjustableBounds(int handle, int adjustableHandle);
    public static native int Scrollable_GetHorizontalBar(int handle);
    public static native int Scrollable_GetVerticalBar(int handle);
    public static native void Scrollable_SetAdjustableEnabled(int handle, int adjustableHandle, boolean enabled);
    public static native void Scrollable_SetAdjustableVisible(int handle, int adjustableHandle, boolean visible);

    public static native int Platform_GetCapability(int capability);
    public static native String Platform_GetName();

    public static native String Clipboard_GetText();
    public static native void Clipboard_SetText(String text);

    public static native void Graphics_ClearClipping(int handle);
    public static native void Graphics_CopyArea(int handle, int x, int y, int width, int height, int destX, int destY);
    public static native void Graphics_DrawFocus(int handle, int x, int y, int width, int height);
    public static native void Graphics_DrawImageRegion(int handle, int image, int srcX, int srcY, int srcWidth, int srcHeight, int destX, int destY, int destWidth, int destHeight);
    public static native void Graphics_FillBackground(int handle, int color, int x, int y, int width, int height);
    public static native void Graphics_SetLineNodeStyle(int handle, int endCap, int lineJoin, int miterLimit);
    public static native void Graphics_SetLineStyle(int handle, int style);
    public static native void Graphics_SetXORMode(int handle, boolean xorMode);

    public static native int Font_GetAverageCharWidth(int handle);
    public static native String Font_GetName(int handle);
    public static native int Font_GetStyle(int handle);
    public static native int Font_NewLogical(int deviceHandle, int logicalFont, int height, int style);
    public static native int Font_StringAdvance(int handle, String string);

    public static native int Color_GetBlue(int handle);
    public static native int Color_GetGreen(int handle);
    public static native int Color_GetRed(int handle);

    public static native void Cursor_Dispose(int handle);
    public static native int Cursor_New(int deviceHandle, int style);

    public static native int Image_Flip(int handle, boolean hFlip, boolean vFlip, int x, int y, int width, int height);
    public static native int[] Image_GetDirectPaletteMasks(int handle);
    public static native void Image_GetIndexedPalette(int handle, byte[] red, byte[] green, byte[] blue);
    public static native int[] Image_GetPixelsHighColor(int imageHandle);
    public static native byte[] Image_GetPixelsLowColor(int imageHandle);
    public static native int Image_GetTransparentColor(int handle);
    public static native boolean Image_IsDirect(int handle);
    public static native int Image_NewFromFile(int deviceHandle, String fileName);
    public static native int Image_NewFromHandle(int deviceHandle, int handle);
    public static native void Image_SetRGB(int handle, int x, int y, int argb);

    public static native void Sound_Dispose(int handle);
    public static native int Sound_GetPreferredChunkSize(int handle);
    public static native int Sound_New();
    public static native void Sound_Play(int handle, byte[] data, int length, int repeatCount);
    public static native void Sound_Stop(int handle);

    public static native void Button_SetAlignment(int handle, int alignment);
    public static native void Button_SetImage(int handle, int imageHandle);
    public static native void Button_SetLabel(int handle, String string);
    public static native void Button_SetSelection(int handle, boolean selection);

    public static native int Checkbox_New(int parentHandle, int style);

    public static native int PushButton_New(int parentHandle, int style);

    public static native int RadioButton_New(int parentHandle, int style);

    public static native int ToggleButton_New(int parentHandle, int style);

    public static native int[] Label_GetMinimumSize(int handle, int width);
    public static native int Label_New(int parentHandle, int style);
    public static native void Label_SetAlignment(int handle, int alignment);
    public static native void Label_SetImage(int handle, int imageHandle);
    public static native void Label_SetText(int handle, String string);

    public static native int Separator_New(int parentHandle, int style);

    public static native void List_Add(int handle, String string, int index);
    public static native void List_Deselect(int handle, int index);
    public static native void List_DeselectAll(int handle);
    public static native int List_GetCurrentItemIndex(int handle);
    public static native int List_GetItemHeight(int handle);
    public static native int[] List_GetMinimumSize(int handle, int rows);
    public static native int List_GetSelectionCount(int handle);
    public static native int List_GetSelectionIndex(int handle);
    public static native int[] List_GetSelectionIndices(int handle);
    public static native int List_GetTopItemIndex(int handle);
    public static native boolean List_IsSelected(int handle, int index);
    public static native void List_MakeSelectionVisible(int handle);
    public static native int List_New(int parentHandle, int style);
    public static native void List_Remove(int handle, int index);
    public static native void List_RemoveAll(int handle);
    public static native void List_Select(int handle, int index);
    public static native void List_SelectIndices(int handle, int[] indices, int length);
    public static native void List_SetItem(int handle, int index, String string);
    public static native void List_SetMultipleMode(int handle, boolean multipleMode);
    public static native void List_SetTopItemIndex(int handle, int index);

    public static native void Choice_AddItem(int handle, String string, int index);
    public static native int Choice_GetSelectedItemIndex(int handle);
    public static native int Choice_New(int parentHandle);
    public static native void Choice_RemoveAllItems(int handle);
    public static native void Choice_RemoveItem(int handle, int index);
    public static native void Choice_SelectItem(int handle, int index);

    public static native void Combo_DeselectAllItems(int handle);
    public static native void Combo_DeselectItem(int handle, int index);
    public static native int Combo_GetDefaultTextLimit();
    public static native int Combo_GetItemHeight(int handle);
    public static native String Combo_GetText(int handle);
    public static native int Combo_GetTextHeight(int handle);
    public static native int[] Combo_GetTextSelection(int handle);
    public static native int Combo_GetVisibleItemCount(int handle);
    public static native int Combo_New(int parentHandle, int style);
    public static native void Combo_ReplaceText(int handle, String text, int start, int end);
    public static native void Combo_SetItem(int handle, String string, int index);
    public static native void Combo_SetOrientation(int handle, int orientation);
    public static native void Combo_SetText(int handle, String string);
    public static native void Combo_SetTextLimit(int handle, int limit);
    public static native void Combo_SetTextSelection(int handle, int start, int end);
    public static native void Combo_SetVisibleItemCount(int handle, int count);

    public static native int[] TextField_GetMinimumSize(int handle, int columns);
    public static native int TextField_New(int parent, int style);

    public static native int TextArea_GetCaretLineNumber(int handle);
    public static native int TextArea_GetLineCount(int handle);
    public static native int[] TextArea_GetMinimumSize(int handle, int rows, int columns);
    public static native int TextArea_GetTopLine(int handle);
    public static native int TextArea_New(int parent, int style);
    public static native void TextArea_SetTopLine(int handle, int line);

    public static native int[] AbstractTextComponent_GetCaretPosition(int handle);
    public static native int AbstractTextComponent_GetCharCount(int handle);
    public static native int AbstractTextComponent_GetDefaultTextLimit();
    public static native String AbstractTextComponent_GetDelimiter();
    public static native int AbstractTextComponent_GetLineHeight(int handle);
    public static native int[] AbstractTextComponent_GetMinimumSize(int handle, int width);
    public static native int[] AbstractTextComponent_GetSelection(int handle);
    public static native String AbstractTextComponent_GetSelectionText(int handle);
    public static native String AbstractTextComponent_GetText(int handle);
    public static native void AbstractTextComponent_Replace(int handle, String string, int start, int end);
    public static native void AbstractTextComponent_SelectAll(int handle);
    public static native void AbstractTextComponent_SetCaretPosition(int handle, int position);
    public static native void AbstractTextComponent_SetDoubleClickEnabled(int handle, boolean enabled);
    public static native void AbstractTextComponent_SetEchoChar(int handle, char echo);
    public static native void AbstractTextComponent_SetEditable(int handle, boolean editable);
    public static native void AbstractTextComponent_SetSelection(int handle, int start, int end);
    public static native void AbstractTextComponent_SetText(int handle, String text);
    public static native void AbstractTextComponent_SetTextLimit(int handle, int limit);

    public static native int Scrollbar_New(int parentHandle);
    public static native void Scrollbar_SetOrientation(int handle, int orientation);

    public static native int Adjustable_GetBlockIncrement(int handle);
    public static native int Adjustable_GetMaximum(int handle);
    public static native int Adjustable_GetMinimum(int handle);
    public static native int Adjustable_GetUnitIncrement(int handle);
    public static native int Adjustable_GetValue(int handle);
    public static native int Adjustable_GetVisibleAmount(int handle);
    public static native void Adjustable_SetBlockIncrement(int handle, int value);
    public static native void Adjustable_SetMaximum(int handle, int value);
    public static native void Adjustable_SetMinimum(int handle, int value);
    public static native void Adjustable_SetUnitIncrement(int handle, int value);
    public static native void Adjustable_SetValue(int handle, int value);
    public static native void Adjustable_SetVisibleAmount(int handle, int value);

    public static native int ProgressBar_New(int parentHandle, int style);
    public static native void ProgressBar_SetMaximum(int handle, int value);
    public static native void ProgressBar_SetMinimum(int handle, int value);
    public static native void ProgressBar_SetSelection(int handle, int value);

    public static native int DropDownMenu_New(int shellHandle);

    public static native int MenuBar_New(int shellHandle);

    public static native void Menu_SetFont(int menuHandle, int fontHandle);

    public static native int PopupMenu_New(int shellHandle);
    public static native void PopupMenu_Show(int popupMenuHandle, int x, int y);

    public static native void AbstractMenuItem_SetEnabled(int menuItemHandle, boolean enabled);

    public static native int CascadeMenuItem_New(int menuHandle, int index);
    public static native void CascadeMenuItem_SetMenu(int cascadeMenuItemHandle, int dropDownMenuHandle);

    public static native void LabeledMenuItem_SetAccelerator(int menuItemHandle, int accelerator);
    public static native void LabeledMenuItem_SetFont(int menuItemHandle, int fontHandle);
    public static native void LabeledMenuItem_SetImage(int menuItemHandle, int imageHandle);
    public static native void LabeledMenuItem_SetText(int menuItemHandle, String text, String accelText);

    public static native int PushMenuItem_New(int menuHandle, int index);

    public static native int SeparatorItem_New(int menuHandle, int index);

    public static native int StateMenuItem_New(int menuHandle, int index, int style);
    public static native void StateMenuItem_SetSelection(int statefulMenuItemHandle, boolean selected);

    public static native String[] FileDialog_GetFileNames(int peerHandle);
    public static native String FileDialog_GetFilterPath(int peerHandle);
    public static native int FileDialog_New(int peerParent, int style);
    public static native boolean FileDialog_Open(int peerHandle);
    public static native void FileDialog_SetFileName(int peerHandle, String string);
    public static native void FileDialog_SetFilterPath(int peerHandle, String string);
    public static native void FileDialog_SetTitle(int peerHandle, String string);

    public static native int MessageBox_Open(int parentShell, int style, String title, String message);
}
