/*
 * Tests REComSession's implementation table and its record of destroyed keys. The first case
 * registers a one-entry proxy table for UID 0x10001234 and creates two objects through it. It
 * expects the parameter pointer to reach NewL, and each object to get its own non-null key stored
 * at the iKey offset. The other cases expect an unregistered UID to leave with KErrNotFound, and
 * destroyed keys to be listed in call order, KNullUid included.
 */
#include <ecom/ecom.h>
#include <gtest/gtest.h>

namespace {

class CTestImplementation : public CBase {
public:
  static CTestImplementation* NewL(TAny* aParameters) {
    CTestImplementation* self = new (ELeave) CTestImplementation;
    self->iParameters = aParameters;
    return self;
  }
  TAny* iParameters = nullptr;
  TUid iKey;
};

const TUid KImplementation = {0x10001234};
const TImplementationProxy KTable[] = {IMPLEMENTATION_PROXY_ENTRY(0x10001234, CTestImplementation::NewL)};

TEST(REComSessionTest, CreateImplementationMakesTheObjectWithAKeyOfItsOwn) {
  REComSession::RegisterImplementations(KTable, 1);
  TInt parameters = 0;
  CTestImplementation* first = nullptr;
  CTestImplementation* second = nullptr;
  TRAPD(error, first = static_cast<CTestImplementation*>(REComSession::CreateImplementationL(
                   KImplementation, _FOFF(CTestImplementation, iKey), &parameters)));
  ASSERT_EQ(error, KErrNone);
  TRAP(error, second = static_cast<CTestImplementation*>(
                  REComSession::CreateImplementationL(KImplementation, _FOFF(CTestImplementation, iKey), nullptr)));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(first->iParameters, &parameters);
  EXPECT_NE(first->iKey, KNullUid);
  EXPECT_NE(second->iKey, KNullUid);
  EXPECT_NE(first->iKey, second->iKey);
  delete first;
  delete second;
}

TEST(REComSessionTest, AnUnknownImplementationLeavesWithNotFound) {
  TRAPD(error, REComSession::CreateImplementationL(TUid::Uid(0x7777), 0, nullptr));
  EXPECT_EQ(error, KErrNotFound);
}

TEST(REComSessionTest, DestroyedImplementationIsRecordedInOrder) {
  // Clears keys left by earlier cases so the vector holds only these two.
  REComSession::ResetDestroyedKeys();
  REComSession::DestroyedImplementation(TUid::Uid(5));
  REComSession::DestroyedImplementation(KNullUid);
  EXPECT_EQ(REComSession::DestroyedKeys(), (std::vector<TUid>{TUid::Uid(5), KNullUid}));
}

}  // namespace
