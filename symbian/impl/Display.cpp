// C interface: the display family. The event loop runs in the calling Java
// thread on the display's queue, without a request.
#include <display.h>
#include <eventrunnable.h>

#include "request.h"

KIV_DISPLAY_REQUESTS(KIV_DEFINE_REQUEST)

extern "C" {

int Display_ReadAndDispatch(int aHandle, KIV_ErrorStruct*) {
  if (!aHandle) {
    return 0;
  }
  // The event may make requests of its own.
  GetClientSession();
  // Off the queue before it runs: its callback may dispose the display,
  // whose queue then goes with it, and another thread reading the queue
  // meanwhile takes the next event. Nothing of the display is touched
  // after the event ran.
  EventRunnable* event = AddressOf<CDisplay>(aHandle)->TakeNextEvent();
  if (!event) {
    return 0;
  }
  event->Run();
  delete event;
  return 1;
}

void Display_Sleep(int aHandle, KIV_ErrorStruct*) {
  RSemaphore wakeUp;
  if (!aHandle || wakeUp.CreateLocal(0) != KErrNone) {
    return;
  }
  AddressOf<CDisplay>(aHandle)->WaitForEvent(&wakeUp);
  wakeUp.Wait();
  wakeUp.Close();
}

void Display_Wake(int aHandle, KIV_ErrorStruct*) {
  if (aHandle) {
    AddressOf<CDisplay>(aHandle)->Wake();
  }
}

void Display_GetInsets(int, int* aReturnLeft, int* aReturnTop, int* aReturnRight, int* aReturnBottom,
                       KIV_ErrorStruct*) {
  *aReturnLeft = 0;
  *aReturnTop = 0;
  *aReturnRight = 0;
  *aReturnBottom = 0;
}
}
