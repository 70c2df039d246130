package com.vyx.kiv.r7kt;

import com.vyx.kiv.KIVErrorHandler;

/**
 * Native bindings of the core widget set. Every method but the three callback
 * registrations is implemented in kivpeer10 by the C function of the same
 * name; handles are the addresses of the native peers, 0 meaning none.
 */
public final class OS {
    /**
     * Receives every error that the toolkit reports. It must be set before
     * the first native call that can fail: an error with no handler set stops
     * the virtual machine.
     */
    public static KIVErrorHandler kivErrorHandler;

    private OS() {
    }

    public static native void Display_InitCallbacks(int handle, Object display);
    public static native int Display_New();
    public static native boolean Display_ReadAndDispatch(int handle);
    public static native void Display_RegisterCallback(int handle, int id, String className, String methodName);
    public static native void Display_Sleep(int handle);
    public static native void Display_Wake(int handle);

    public static native void Device_Dispose(int handle);
    public static native int[] Device_GetBounds(int handle);
    public static native String[] Device_GetTypefaceVariants(int handle, String faceName, boolean scalable);
    public static native String[] Device_GetTypefaces(int handle, boolean scalable);

    public static native void Shell_Close(int handle);
    public static native int Shell_New(int displayHandle, int style);
    public static native void Shell_SetMaximized(int handle, boolean maximized);
    public static native void Shell_SetText(int handle, String text);

    public static native void Widget_Dispose(int handle);
    public static native void Widget_SetData(int widgetHandle, Object obj);

    public static native int[] Control_GetBounds(int handle);
    public static native int Control_NewGraphics(int handle);
    public static native void Control_Redraw(int handle);
    public static native void Control_SetBounds(int handle, int x, int y, int width, int height);
    public static native void Control_SetVisible(int handle, boolean visible);

    public static native int[] Scrollable_GetInsets(int handle);

    public static native void Graphics_Dispose(int handle);
    public static native void Graphics_DrawArc(int handle, int x, int y, int width, int height, int startAngle, int arcAngle);
    public static native void Graphics_DrawImage(int handle, int image, int x, int y);
    public static native void Graphics_DrawLine(int handle, int x1, int y1, int x2, int y2);
    public static native void Graphics_DrawOval(int handle, int x, int y, int width, int height);
    public static native void Graphics_DrawPolygon(int handle, int[] pointArray, int length);
    public static native void Graphics_DrawPolyline(int handle, int[] pointArray, int length);
    public static native void Graphics_DrawRectangle(int handle, int x, int y, int width, int height);
    public static native void Graphics_DrawRoundRectangle(int handle, int x, int y, int width, int height, int arcWidth, int arcHeight);
    public static native void Graphics_DrawString(int handle, String string, int x, int y, int flags);
    public static native void Graphics_FillArc(int handle, int x, int y, int width, int height, int startAngle, int arcAngle);
    public static native void Graphics_FillOval(int handle, int x, int y, int width, int height);
    public static native void Graphics_FillPolygon(int handle, int[] pointArray, int length);
    public static native void Graphics_FillRectangle(int handle, int x, int y, int width, int height);
    public static native void Graphics_FillRoundRectangle(int handle, int x, int y, int width, int height, int arcWidth, int arcHeight);
    public static native void Graphics_SetBackground(int handle, int color);
    public static native void Graphics_SetClipping(int handle, int x, int y, int width, int height);
    public static native void Graphics_SetFont(int handle, int font);
    public static native void Graphics_SetForeground(int handle, int color);
    public static native void Graphics_SetLineWidth(int handle, int width);

    public static native void Font_Dispose(int handle);
    public static native int Font_GetAdvanceWidth(int handle, char ch);
    public static native int Font_GetAscent(int handle);
    public static native int Font_GetDescent(int handle);
    public static native int Font_GetLeading(int handle);
    public static native int Font_GetSizeInPoints(int handle);
    public static native int Font_New(int deviceHandle, String name, int height, int style);
    public static native int[] Font_StringExtent(int handle, String string, int flags);

    public static native void Color_Dispose(int handle);
    public static native int Color_New(int deviceHandle, int red, int green, int blue);

    public static native void Image_CopyArea(int handle, int destImageHandle, int x, int y, int width, int height);
    public static native void Image_Dispose(int handle);
    public static native int[] Image_GetBounds(int handle);
    public static native int Image_GetDepth(int handle);
    public static native void Image_GetRGB(int handle, int startX, int startY, int width, int height, int offset, int scanSize, int[] rgbs);
    public static native int Image_NewFromByteData(int deviceHandle, int width, int height, byte[] imageData, int bytesPerLine, int depth, byte[] indexedReds, byte[] indexedGreens, byte[] indexedBlues, int paletteSize, int transparentPixel);
    public static native int Image_NewFromFileData(int deviceHandle, byte[] data, int length);
    public static native int Image_NewFromIntData(int deviceHandle, int width, int height, int[] imageData, int depth, int transparentColor, int globalAlpha, byte[] alphaData);
    public static native int Image_NewFromSize(int deviceHandle, int width, int height, int fillColor);
    public static native int Image_NewGraphics(int handle);
}
