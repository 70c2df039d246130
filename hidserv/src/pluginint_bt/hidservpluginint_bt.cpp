// The base class of Bluetooth HID host plug-ins.
#include <ecom/ecom.h>
#include <hidservpluginint_bt.h>

#include <new>

namespace VoskHidServBt {

namespace {

const TBtPluginCtorArgs& Args(TAny* aArgs) { return *static_cast<const TBtPluginCtorArgs*>(aArgs); }

}  // namespace

// iDtorIdKey is left as it is: zero from CBase's allocation, or ECom's key.
EXPORT_C CBtPluginBase::CBtPluginBase(TAny* aArgs) : iProxy(*Args(aArgs).iProxy), iImplUid(Args(aArgs).iImplUid) {}

EXPORT_C CBtPluginBase::~CBtPluginBase() { REComSession::DestroyedImplementation(iDtorIdKey); }

EXPORT_C TUid CBtPluginBase::ImplUid() const { return iImplUid; }

}  // namespace VoskHidServBt

namespace {

using VoskHidServBt::CBtPluginBase;

// Constructors and destructors have no address: the table holds functions
// that run them on the given object.
void Construct(CBtPluginBase* aThis, TAny* aArgs) { ::new (aThis) CBtPluginBase(aArgs); }
void Destruct(CBtPluginBase* aThis) { aThis->CBtPluginBase::~CBtPluginBase(); }

}  // namespace

EXPORT_ORDINAL_TABLE(Construct, Destruct, EXPORT_MEMBER(&CBtPluginBase::ImplUid));
