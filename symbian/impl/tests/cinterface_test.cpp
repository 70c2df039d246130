// The C interface frame: per-thread sessions (one per thread, released by
// the device's dispose, connected again afterwards, a failed connection not
// kept), the requests of the registry accessors, and the conversions.
#include <kivaddress.h>
#include <kivinterface.h>
#include <serverfixture.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <thread>
#include <vector>

// The display's registry read is the display's own, not a request; the
// display is not part of this test.
extern "C" CallbackLookup* Display_GetCallbacks(int) { return nullptr; }

namespace {

typedef std::array<TInt, 5> TRequest;  // code, i0 to i3

// Objects whose addresses the requests and answers carry; nothing looks
// inside them. Only a real address converts to a handle and back.
TUint8 lookupObject, targetObject, listObject, answerObject;

// Records every request and answers each with KAnswer.
class TRecordingServer : public TavoServer {
public:
  static inline const TInt KAnswer = AddressValue(&answerObject);
  TRecordingServer() : TavoServer(nullptr, nullptr) {}
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    std::lock_guard lock(iLock);
    iRequests.push_back({aCode, a0, a1, a2, a3});
    return KAnswer;
  }
  std::vector<TRequest> Requests() {
    std::lock_guard lock(iLock);
    return iRequests;
  }

  std::mutex iLock;
  std::vector<TRequest> iRequests;
};

class CInterfaceTest : public ServerThreadTest {
protected:
  void StartServer() {
    iServer = new TRecordingServer;
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
  }
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }
  TRecordingServer* iServer = nullptr;
};

TEST_F(CInterfaceTest, OneSessionPerThreadReleasedByDisposeAndMadeAgain) {
  StartServer();
  RunClient([&] {
    TavoClientSession* first = GetClientSession();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetClientSession(), first);
    TavoClientSession* other = nullptr;
    std::thread([&] {
      other = GetClientSession();
      EXPECT_EQ(Widget_GetDisplay(8), TRecordingServer::KAnswer);
      ReleaseClientSession();
    }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, first);
    KIV_ErrorStruct error = {0, nullptr, 0};
    Device_Dispose(77, &error);
    EXPECT_EQ(Dll::Tls(), nullptr);
    EXPECT_EQ(error.error_code, 0);
    // Released twice: the second finds the slot empty.
    ReleaseClientSession();
    EXPECT_EQ(Widget_GetDisplay(9), TRecordingServer::KAnswer);
    EXPECT_NE(Dll::Tls(), nullptr);
    ReleaseClientSession();
  });
  EXPECT_EQ(iServer->Requests(),
            (std::vector<TRequest>{{0xB0003, 8, 0, 0, 0}, {0x60004, 77, 0, 0, 0}, {0xB0003, 9, 0, 0, 0}}));
}

TEST_F(CInterfaceTest, ASessionThatCannotConnectIsNotKept) {
  std::thread([] {
    EXPECT_EQ(GetClientSession(), nullptr);
    EXPECT_EQ(Dll::Tls(), nullptr);
    EXPECT_EQ(Widget_GetDisplay(8), 0);
  }).join();
  StartServer();
  RunClient([] {
    __UHEAP_FAILNEXT(1);
    EXPECT_EQ(GetClientSession(), nullptr);
    __UHEAP_RESET;
    EXPECT_NE(GetClientSession(), nullptr);
    ReleaseClientSession();
  });
}

// Each accessor's request: its code and arguments.
struct TRequestCase {
  const char* name;
  TInt (*call)();
  TRequest request;
  TInt result;
};

CallbackLookup* const KLookup = reinterpret_cast<CallbackLookup*>(&lookupObject);
CallbackTarget* const KTarget = reinterpret_cast<CallbackTarget*>(&targetObject);
CDesC16Array* const KList = reinterpret_cast<CDesC16Array*>(&listObject);

const TRequestCase KRequestCases[] = {
    {"DisplaySetCallbacks",
     [] { return Display_SetCallbacks(3, KLookup), 0; },
     {0x50005, 3, AddressValue(KLookup), 0, 0},
     0},
    {"WidgetSetCallbackTarget",
     [] { return AddressValue(Widget_SetCallbackTarget(4, KTarget)); },
     {0xB0001, 4, AddressValue(KTarget), 0, 0},
     TRecordingServer::KAnswer},
    {"WidgetGetDisplay", [] { return Widget_GetDisplay(5); }, {0xB0003, 5, 0, 0, 0}, TRecordingServer::KAnswer},
    {"FreeNativeStringArray",
     [] { return freeNativeStringArray(KList), 0; },
     {0x60008, AddressValue(KList), 0, 0, 0},
     0},
};

class RequestTest : public CInterfaceTest, public ::testing::WithParamInterface<TRequestCase> {};

TEST_P(RequestTest, SendsOneRequestWithItsArguments) {
  StartServer();
  TInt result = -1;
  RunClient([&] {
    result = GetParam().call();
    ReleaseClientSession();
  });
  EXPECT_EQ(result, GetParam().result);
  EXPECT_EQ(iServer->Requests(), std::vector<TRequest>{GetParam().request});
}

INSTANTIATE_TEST_SUITE_P(Accessors, RequestTest, ::testing::ValuesIn(KRequestCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST(CInterface, InsetsAreZeroAndNeedNoRequest) {
  int insets[4] = {7, 7, 7, 7};
  KIV_ErrorStruct error = {0, nullptr, 0};
  Display_GetInsets(1, &insets[0], &insets[1], &insets[2], &insets[3], &error);
  EXPECT_EQ(insets[0] | insets[1] | insets[2] | insets[3], 0);
  EXPECT_EQ(Dll::Tls(), nullptr);
}

TEST(TypeConverter, ViewsCopyNoCharacters) {
  const char16_t text[] = u"abc";
  int flag = 0;
  TDesC16* view = convertToNativeString(text, 3, &flag);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(getNativeStringLength(view), 3);
  EXPECT_EQ(getNativeStringData(view, &flag), text);
  EXPECT_EQ(flag, 0);
  freeNativeStringData(getNativeStringData(view, &flag));
  freeNativeString(view);
  TDesC16* empty = convertToNativeString(text, 0, &flag);
  EXPECT_EQ(getNativeStringLength(empty), 0);
  EXPECT_EQ(flag, 1);
  freeNativeString(empty);
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(convertToNativeString(text, 3, &flag), nullptr);
  EXPECT_EQ(flag, 0);
  __UHEAP_RESET;
}

TEST(TypeConverter, NullStringsAndLists) {
  int flag = 1;
  EXPECT_EQ(getNativeStringData(nullptr, &flag), nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(getNativeStringArrayLength(nullptr), 0);
  for (const int index : {0, 5, -1}) {
    flag = 1;
    EXPECT_EQ(getNativeStringArrayElement(nullptr, index, &flag), nullptr);
    EXPECT_EQ(flag, 0);
  }
}

TEST(TypeConverter, ListElementsAreViewsOfTheList) {
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CDesC16ArrayFlat list(2);
  TRAPD(error, list.AppendL(TPtrC16(u"one", 3)); list.AppendL(TPtrC16(u"", 0)));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(getNativeStringArrayLength(&list), 2);
  int flag = 0;
  TDesC16* first = getNativeStringArrayElement(&list, 0, &flag);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(first->Ptr(), list[0].Ptr());
  EXPECT_TRUE(*first == TPtrC16(u"one", 3));
  freeNativeString(first);
  TDesC16* second = getNativeStringArrayElement(&list, 1, &flag);
  EXPECT_EQ(getNativeStringLength(second), 0);
  freeNativeString(second);
  for (const int index : {2, -1}) {
    flag = 1;
    EXPECT_EQ(getNativeStringArrayElement(&list, index, &flag), nullptr);
    EXPECT_EQ(flag, 0);
  }
  delete cleanup;
}

}  // namespace
