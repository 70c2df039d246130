// The native side of a Java graphics context: a drawing state over the
// window context of a control or the bitmap context of an image.
#ifndef GRAPHICSPEER_H
#define GRAPHICSPEER_H

#include <gdi.h>

class CColorPeer;
class CFont;
class CFontPeer;
class CGraphicsPeer;
class CImagePeer;

// The owner of graphics contexts: activates a context on what it draws on,
// and deactivates and deletes it.
class CGraphicsContextManager {
public:
  // Once, when a graphics peer is made over aGc.
  virtual void activateGc(CGraphicsPeer*, CBitmapContext*) {}
  // From the graphics peer's destructor: deactivates and deletes aGc and
  // forgets the peer (unless the manager is being disposed).
  virtual void deactivateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) = 0;
  // The pixels that aGc, a context of this manager, draws into, in their
  // own coordinates (the context's origin not applied): nothing outside
  // can show. Everything, by default.
  virtual TRect getTargetRect(const CBitmapContext* aGc) const;

protected:
  ~CGraphicsContextManager() = default;
};

class CGraphicsPeer {
public:
  // With the control environment's normal font.
  CGraphicsPeer(CGraphicsContextManager* aManager, CBitmapContext* aGc);
  CGraphicsPeer(CGraphicsContextManager* aManager, CBitmapContext* aGc, const CFont* aFont);
  // Hands the context back to its manager.
  ~CGraphicsPeer();
  CBitmapContext* getGc() const { return fGc; }
  // Moves the context's origin; its manager places it on activation.
  void setOrigin(const TPoint& aOrigin);

  void drawImage(CImagePeer* aImage, const TPoint& aPoint);
  // A masked image is scaled into copies of the part of the destination
  // that can show (inside the clipping rectangle and the target); leaves
  // when they cannot be made, with KErrArgument for a destination wider or
  // taller than the coordinates reach.
  void drawImage(CImagePeer* aImage, const TRect& aSource, const TRect& aDestination);
  // Both end points painted.
  void drawLine(const TPoint& aPoint1, const TPoint& aPoint2);
  void drawRectangle(const TRect& aRect);
  void fillBackground(CColorPeer* aColor, const TRect& aRect);
  void fillOval(const TRect& aRect);
  void fillRectangle(const TRect& aRect);
  // Null cancels the clipping.
  void setClipping(const TRect* aRect);
  void setForeground(CColorPeer* aColor);
  void setBackground(CColorPeer* aColor);
  // The font peer's platform font from now on.
  void setFont(CFontPeer* aFont);
  // Angles in whole degrees, 0 to the right, counter-clockwise.
  void drawArc(const TRect& aRect, TInt aStartAngle, TInt aArcAngle);
  void fillArc(const TRect& aRect, TInt aStartAngle, TInt aArcAngle);
  void drawPolyline(const TPoint* aPoints, TInt aCount);
  void drawPolygon(const TPoint* aPoints, TInt aCount);
  void fillPolygon(const TPoint* aPoints, TInt aCount);
  // Moves the content of aRect so that its corner lands on (aX, aY).
  void copyArea(const TRect& aRect, TInt aX, TInt aY);
  void drawRoundRectangle(const TRect& aRect, TInt aCornerWidth, TInt aCornerHeight);
  void fillRoundRectangle(const TRect& aRect, TInt aCornerWidth, TInt aCornerHeight);
  void drawOval(const TRect& aRect);
  // 2 dashed, 4 dotted, 8 dot-dash, 16 dot-dot-dash, anything else solid.
  void setLineStyle(TInt aStyle);
  void setLineWidth(TInt aWidth);
  void setXorMode(TInt aXor);
  // The text's lines (by the text flags) one font height apart from
  // aPoint down, each line's top-left corner at its origin, in the
  // foreground colour; unless transparent, the lines' boxes and the tab
  // gaps in the background colour. Tab stops are 20 spaces apart. Leaves
  // when memory runs out.
  void drawString(const TDesC16* aText, const TPoint& aPoint, TInt aFlags);

  // The point of the ellipse of aRect at aAngle degrees.
  static TPoint getEllipseCoordinates(const TRect& aRect, TInt aAngle);
  static void polarToCartesianCoord(TInt aA, TInt aB, TInt aAngle, double& aX, double& aY);

private:
  void Init(CGraphicsContextManager* aManager, CBitmapContext* aGc, const CFont* aFont);
  // Brush solid and pen null around one fill.
  void BeginFill();
  void EndFill();
  // The two points of an arc, the sound way: a negative arc runs from the
  // start plus the arc, 0 draws nothing, a whole turn or more is the whole
  // ellipse.
  static TBool ArcPoints(const TRect& aRect, TInt aStartAngle, TInt aArcAngle, TPoint& aStart, TPoint& aEnd);
  // One line of text from its top-left corner, its segments between the
  // tab stops (aTabs null: one segment).
  void drawLine(const TDesC16& aText, const TPoint& aOrigin, const RArray<TInt>* aTabs, TInt aTabWidth,
                TInt aLineHeight, TInt aAscent, TBool aTransparent);
  // A segment at its top-left corner, aWidth wide: on the baseline, or in
  // its box filled by the brush.
  void drawLineSegment(const TDesC16& aText, const TPoint& aPoint, TInt aWidth, TInt aLineHeight, TInt aAscent,
                       TBool aTransparent);
  // The brush over the gap, without the pen.
  void fillTabStop(TInt aX, TInt aY, TInt aWidth, TInt aHeight);
  // A new bitmap of aSize in aSource's mode, showing its part of aSourceRect
  // of the source scaled into aDestination (relative to the new bitmap's
  // corner, and reaching beyond it).
  static CFbsBitmap* getScaledBitmap(const CFbsBitmap* aSource, const TRect& aSourceRect, const TRect& aDestination,
                                     const TSize& aSize);
  // The part of aRect that can show: inside the clipping rectangle and the
  // manager's target.
  TRect visiblePart(const TRect& aRect) const;

  CGraphicsContextManager* fGcManager;
  CBitmapContext* fGc;
  const CFont* fFont;
  TRgb fPlainBackgroundRgb;
  TRgb fPlainForegroundRgb;
  TInt fXor;
  CGraphicsContext::TPenStyle fPenStyle;
  TPoint fOrigin;
  TBool fClipping = EFalse;
  TRect fClip;
};

#endif
