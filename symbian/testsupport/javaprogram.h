// What the Java programs that the tests run on the real server share,
// through the C interface in threads that stand in for Java threads: the
// event loop, a shown shell with one control, a tap on that control.
#ifndef JAVAPROGRAM_H
#define JAVAPROGRAM_H

#include <kivinterface.h>

#include <functional>

#include "toolkitfakes.h"

// The event loop of a Java thread until aDone holds.
inline void Dispatch(int aDisplay, const std::function<bool()>& aDone) {
  KIV_ErrorStruct error{};
  while (!aDone()) {
    if (!Display_ReadAndDispatch(aDisplay, &error)) Display_Sleep(aDisplay, &error);
  }
}

// A shown shell with a callback target, and one control in it.
struct TWindow {
  TWindow(int aDisplay, int (*aNewControl)(int, int, KIV_ErrorStruct*)) {
    KIV_ErrorStruct error{};
    shell = Shell_New(aDisplay, 0, &error);
    control = aNewControl(shell, 0, &error);
    shellTarget = {shell, "shell"};
    controlTarget = new CallbackTarget{control, "control"};
    Widget_SetCallbackTarget(shell, &shellTarget);
    Widget_SetCallbackTarget(control, controlTarget);
    Control_SetBounds(control, 20, 20, 100, 40, &error);
    Control_SetVisible(control, 1, &error);
    Control_SetVisible(shell, 1, &error);
  }
  // As Java disposes a control: its target cleared (and freed), then the
  // peer.
  void DisposeControl() {
    KIV_ErrorStruct error{};
    Widget_SetCallbackTarget(control, nullptr);
    delete controlTarget;
    controlTarget = nullptr;
    Widget_Dispose(control, &error);
  }
  void DisposeShell() {
    KIV_ErrorStruct error{};
    Widget_SetCallbackTarget(shell, nullptr);
    Widget_Dispose(shell, &error);
  }
  ~TWindow() { delete controlTarget; }

  int shell = 0;
  int control = 0;
  CallbackTarget shellTarget{};
  CallbackTarget* controlTarget = nullptr;
};

// A tap at the middle of a control at (20, 20) of a shell under the title.
inline void TapControl(int aDisplay) {
  KIV_ErrorStruct error{};
  Display_PostPointerMoveEvent(aDisplay, 70, 26 + 40, &error);
  Display_PostPointerEvent(aDisplay, 1, 8, &error);
  Display_PostPointerEvent(aDisplay, 2, 8, &error);
}

#endif
