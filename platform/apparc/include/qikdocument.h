// The UIQ document.
#ifndef QIKDOCUMENT_H
#define QIKDOCUMENT_H

#include <eikdoc.h>
#include <qikapplication.h>

// A CEikDocument whose application has to be a CQikApplication.
class CQikDocument : public CEikDocument {
public:
  explicit CQikDocument(CQikApplication& aApplication) : CEikDocument(aApplication) {}
};

#endif
