// The error record of one toolkit call: the native that makes the call owns
// it; the image and sound operations fill it, and the native reports it to
// Java through KIV_ErrorHandler.
#ifndef KIVERROR_H
#define KIVERROR_H

#include <e32cmn.h>

extern "C" {

struct KIV_ErrorStruct {
  int error_code;  // 0: no error
  TDesC16* error_string;
  // Non-zero: the reader of the record frees error_string after use.
  int free_error_string;
};

// Fill all three fields; a null record is left alone.
void KIV_SetErrorMessage(KIV_ErrorStruct* aError, int aCode, TDesC16* aMessage, int aShouldFreeMessage);
void KIV_SetError(KIV_ErrorStruct* aError, int aCode);
}

// The peers' messages: the record gets a heap copy of aMessage, which the
// receiver frees; the second form appends aNumber in signed decimal (the
// messages that take one end in "="). Without memory the record gets the
// code alone; without a record the copy is released.
void KIV_SetError(KIV_ErrorStruct* aError, int aCode, const TDesC16& aMessage);
void KIV_SetError(KIV_ErrorStruct* aError, int aCode, const TDesC16& aMessage, int aNumber);

#endif
