/*
 * Tests that CBtPluginBase keeps the implementation UID and proxy from the TBtPluginCtorArgs
 * record it is built from. They also check that its destructor hands REComSession its iDtorIdKey:
 * the key ECom wrote, or zero for a plug-in made with new. A last test checks that the library
 * exports construction, destruction and ImplUid at ordinals 1 to 3. SetUp registers the one test
 * implementation and resets the recorded keys, so DestroyedKeys shows only the test's own
 * deletions.
 */
#include <cleanup_fixture.h>
#include <ecom/ecom.h>
#include <hidservpluginint_bt.h>

#include <gtest/gtest.h>

namespace {

using VoskHidServBt::CBtPluginBase;
using VoskHidServBt::MBtHidPluginProxy;
using VoskHidServBt::TBtPluginCtorArgs;

// Matches the UID in KImplementations, so CreateImplementationL reaches CTestPlugin::NewL.
const TUid KImplementation = {0x10204321};

class TTestProxy : public MBtHidPluginProxy {};

// A plug-in as a HID host plug-in library would write one.
class CTestPlugin : public CBtPluginBase {
public:
  explicit CTestPlugin(TAny* aArgs) : CBtPluginBase(aArgs) {}
  static CTestPlugin* NewL(TAny* aArgs) { return new (ELeave) CTestPlugin(aArgs); }
  // Made through ECom, which writes the destruction key into the base.
  static CTestPlugin* NewThroughEComL(const TBtPluginCtorArgs& aArgs) {
    // The offset of iDtorIdKey tells ECom where in the new object to write its key; the const_cast
    // is needed because the record travels as TAny*.
    return static_cast<CTestPlugin*>(REComSession::CreateImplementationL(
        KImplementation, _FOFF(CTestPlugin, iDtorIdKey), const_cast<TBtPluginCtorArgs*>(&aArgs)));
  }
  MBtHidPluginProxy* Proxy() const { return &iProxy; }
  TUid Key() const { return iDtorIdKey; }
};

const TImplementationProxy KImplementations[] = {IMPLEMENTATION_PROXY_ENTRY(0x10204321, CTestPlugin::NewL)};

class BtPluginBaseTest : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    REComSession::RegisterImplementations(KImplementations, 1);
    REComSession::ResetDestroyedKeys();
  }

  TTestProxy iProxy;
  // Differs from KImplementation, so an ImplUid of 0x10209999 shows the UID comes from the record,
  // not from ECom's lookup.
  const TBtPluginCtorArgs iArgs = {TUid::Uid(0x10209999), &iProxy};
};

TEST_F(BtPluginBaseTest, KeepsTheUidAndTheProxyOfItsRecord) {
  CTestPlugin* plugin = new CTestPlugin(const_cast<TBtPluginCtorArgs*>(&iArgs));
  EXPECT_EQ(plugin->ImplUid(), TUid::Uid(0x10209999));
  EXPECT_EQ(plugin->Proxy(), &iProxy);
  // Made with new rather than through ECom, the key keeps the zero of CBase's allocation.
  EXPECT_EQ(plugin->Key(), KNullUid);
  delete plugin;
}

TEST_F(BtPluginBaseTest, ItsDestructionHandsEComTheKeyEComWrote) {
  CTestPlugin* plugin = nullptr;
  TRAPD(error, plugin = CTestPlugin::NewThroughEComL(iArgs));
  ASSERT_EQ(error, KErrNone);
  const TUid key = plugin->Key();
  EXPECT_NE(key, KNullUid);
  EXPECT_EQ(plugin->ImplUid(), TUid::Uid(0x10209999));
  // Creation alone reports no destruction.
  EXPECT_TRUE(REComSession::DestroyedKeys().empty());
  delete plugin;
  EXPECT_EQ(REComSession::DestroyedKeys(), std::vector<TUid>{key});
}

TEST_F(BtPluginBaseTest, APluginMadeDirectlyHandsEComKeyZero) {
  // Without ECom, destruction still reports, with key zero.
  delete new CTestPlugin(const_cast<TBtPluginCtorArgs*>(&iArgs));
  EXPECT_EQ(REComSession::DestroyedKeys(), std::vector<TUid>{KNullUid});
}

// The library's exports: the constructor, the destructor and ImplUid.
TEST_F(BtPluginBaseTest, TheLibraryExportsTheThreeOperationsByOrdinal) {
  _LIT(KLibrary, "hidservpluginint_bt.dll");
  RLibrary library;
  ASSERT_EQ(library.Load(KLibrary), KErrNone);
  typedef void (*TConstruct)(CBtPluginBase*, TAny*);
  typedef void (*TDestruct)(CBtPluginBase*);
  typedef TUid (*TImplUid)(const CBtPluginBase*);
  // AllocZ zeroes the memory as CBase's new would, so iDtorIdKey reads zero once ordinal 1
  // constructs in place.
  CBtPluginBase* plugin = static_cast<CBtPluginBase*>(User::AllocZ(sizeof(CBtPluginBase)));
  ASSERT_NE(plugin, nullptr);
  LibraryFunctionCast<TConstruct>(library.Lookup(1))(plugin, const_cast<TBtPluginCtorArgs*>(&iArgs));
  EXPECT_EQ(LibraryFunctionCast<TImplUid>(library.Lookup(3))(plugin), TUid::Uid(0x10209999));
  EXPECT_EQ(plugin->ImplUid(), TUid::Uid(0x10209999));
  LibraryFunctionCast<TDestruct>(library.Lookup(2))(plugin);
  EXPECT_EQ(REComSession::DestroyedKeys(), std::vector<TUid>{KNullUid});
  // No fourth ordinal: the table holds exactly three entries.
  EXPECT_EQ(library.Lookup(4), nullptr);
  // Ordinal 2 ran only the destructor, so the memory is still AllocZ's to free.
  User::Free(plugin);
}

}  // namespace
