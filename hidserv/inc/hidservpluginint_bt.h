// The base class of Bluetooth HID host plug-ins: ECom implementations of
// KBtHidServPluginInterfaceUid that the HID host server loads.
//
// The library hidservpluginint_bt.dll exports by ordinal:
//   1 the constructor, called as void (*)(CBtPluginBase*, TAny* aArgs) on
//     zero-filled memory
//   2 the destructor of the base class, void (*)(CBtPluginBase*)
//   3 ImplUid, TUid (*)(const CBtPluginBase*)
// A plug-in that derives from the class links it in.
#ifndef HIDSERVPLUGININT_BT_H
#define HIDSERVPLUGININT_BT_H

#include <e32base.h>

namespace VoskHidServBt {

// The HID host's side of a plug-in; the base class only keeps it.
class MBtHidPluginProxy {
protected:
  ~MBtHidPluginProxy() = default;
};

// What the creator of a plug-in passes, by untyped pointer, to its
// construction.
struct TBtPluginCtorArgs {
  TUid iImplUid;
  MBtHidPluginProxy* iProxy;
};

class CBtPluginBase : public CBase {
public:
  // aArgs points to a TBtPluginCtorArgs.
  IMPORT_C explicit CBtPluginBase(TAny* aArgs);
  // Tells ECom that the plug-in made with iDtorIdKey is gone.
  IMPORT_C ~CBtPluginBase();
  IMPORT_C TUid ImplUid() const;

protected:
  MBtHidPluginProxy& iProxy;
  TUid iImplUid;
  // Written by ECom when it makes the plug-in (the creator gives it
  // _FOFF(CBtPluginBase, iDtorIdKey)); 0 for a plug-in made directly.
  TUid iDtorIdKey;
};

}  // namespace VoskHidServBt

#endif
