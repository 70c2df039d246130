// The Uikon document: it makes the application UI.
#ifndef EIKDOC_H
#define EIKDOC_H

#include <apparc.h>
#include <eikapp.h>
#include <eikappui.h>

class CApaWindowGroupName;

class CEikDocument : public CApaDocument {
public:
  explicit CEikDocument(CEikApplication& aApplication) : CApaDocument(aApplication) {}
  virtual CEikAppUi* CreateAppUiL() = 0;
  CEikApplication* Application() const { return static_cast<CEikApplication*>(CApaDocument::Application()); }
  // Takes the task's name from the document: the document name, when the
  // window-group name has none, becomes the caption's.
  virtual void UpdateTaskNameL(CApaWindowGroupName* aWgName);
};

#endif
