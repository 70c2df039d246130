// The completion of an image's decoding: answers the decoding request.
#ifndef CONVERTCALLBACK_H
#define CONVERTCALLBACK_H

#include <e32base.h>
#include <kiverror.h>

class CImageDecoder;
class CImagePeer;
class TMessagePipe;
class TSignal;

class CConvertCallBack : public CActive {
public:
  // Owns the decoder and the descriptor (not the bytes under it).
  CConvertCallBack(CImagePeer* aImagePeer, CImageDecoder* aDecoder, TMessagePipe* aMessagePipe, TSignal* aNewSignal,
                   KIV_ErrorStruct* aKivError, TPtr8* aData);
  ~CConvertCallBack() override;
  // Joins the current active scheduler; the object becomes active only
  // when a conversion has been started (Start).
  void ConstructL();
  CImageDecoder* getDecoder() const { return fDecoder; }
  // The conversion now targets iStatus. An outer request's decoding is
  // pending from here until it has answered.
  void Start();
  // Ends every pending outer decoding with its image, answering each
  // request 0 with the cancelled decoding's error: the server goes and no
  // requesting thread may stay blocked.
  static void CancelPending();

protected:
  void DoCancel() override;
  void RunL() override;

private:
  // Ends the decoding: releases the decoder, stops a private scheduler and
  // answers the request once with the image or, after aError, 0.
  void Finish(TInt aError);

  CImagePeer* fImagePeer;
  CImageDecoder* fDecoder;
  TMessagePipe* fMessagePipe;
  TSignal* fNewSignal;
  KIV_ErrorStruct* fKivError;
  TPtr8* fData;
  // The pending outer decodings, in a list through the callbacks.
  CConvertCallBack* fNextPending = nullptr;
  CConvertCallBack* fPreviousPending = nullptr;
  TBool fPending = EFalse;
};

#endif
