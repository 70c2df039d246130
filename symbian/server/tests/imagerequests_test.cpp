// Image requests of Java threads through the channel: images decoded from
// bytes and files answer the requesting thread when the decoder has
// finished, while the server goes on serving the other threads.
#include <kivrequests.h>
#include <serverfixture.h>

#include <emulatorroot.h>
#include <iclfixtures.h>
#include <kivaddress.h>
#include <kiverror.h>
#include <scripteddecoder.h>
#include <typeconverter.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "imagepeer.h"

namespace {

// Starts the toolkit's server on top of the server thread fixture and keeps every image handle
// that a test records, so that each decoded peer can be deleted when the test ends.
class ImageRequestTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    // The three null arguments start the server without an application user interface or observer;
    // TRAPD turns a leave into an error code, and any code other than KErrNone stops the test
    // before it runs.
    TRAPD(error, iServer = StartTavoServerL(nullptr, nullptr, nullptr));
    ASSERT_EQ(error, KErrNone);
  }
  void TearDown() override {
    // The image peers named by the recorded handles are deleted first, and the server after them.
    for (TInt handle : iHandles) delete AddressOf<CImagePeer>(handle);
    delete iServer;
    ServerThreadTest::TearDown();
  }

  TavoServer* iServer = nullptr;
  // Handles that image requests answered. Each one is the address of a CImagePeer, which AddressOf
  // turns back into a pointer.
  std::vector<TInt> iHandles;
};

// Each fixture by bytes and by file name; the images' pixels are read in
// this thread, where the images live.
TEST_F(ImageRequestTest, ClientDecodesBytesAndFiles) {
  // A file put under "c/images/" is the same file that a request names as "C:\images\".
  TEmulatorRoot root;
  const struct {
    const char* iName;
    TPoint iAt;
    TUint32 iPixel;  // as stored
  } rows[] = {{"gray.png", TPoint(1, 0), 85},
              {"rgba.png", TPoint(2, 0), 0x0000FF},
              {"palette_trns.png", TPoint(0, 0), 0xFF0000},
              {"screen.gif", TPoint(1, 1), 0xFF0000},
              {"gray.jpg", TPoint(4, 4), 128}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iName);
    const std::vector<TUint8> bytes = IclFixture(row.iName);
    root.Put(std::string("c/images/") + row.iName, std::string(bytes.begin(), bytes.end()));
    std::u16string name = u"C:\\images\\";
    // Each byte of the fixture's name is widened to one UTF-16 unit by value. This works here
    // because every name in the rows is plain ASCII.
    for (const char* c = row.iName; *c; ++c) name += char16_t(*c);
    // The descriptor points into the buffer of name, which stays alive until the client below has
    // finished.
    const TPtrC16 fileName(reinterpret_cast<const TText16*>(name.data()), TInt(name.size()));
    TInt fromBytes = 0, fromFile = 0;
    // RunClient runs the lambda as a Java thread and returns once it is done. The two handles are
    // captured by reference and checked only after that.
    RunClient([&] {
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      KIV_ErrorStruct error = {0, nullptr, 0};
      // The arguments are the bytes' address, their length and the address of the error record.
      // Both requests share the one record, which is checked once after the second request.
      fromBytes = session.SendMessageAndWait(EImage_NewFromFileData, AddressValue(bytes.data()), TInt(bytes.size()),
                                             AddressValue(&error), 0);
      fromFile = session.SendMessageAndWait(EImage_NewFromFile, AddressValue(&fileName), AddressValue(&error), 0, 0);
      EXPECT_EQ(error.error_code, 0);
      session.Close();
    });
    ASSERT_NE(fromBytes, 0);
    ASSERT_NE(fromFile, 0);
    iHandles.push_back(fromBytes);
    iHandles.push_back(fromFile);
    for (TInt handle : {fromBytes, fromFile}) {
      TBitmapUtil util(AddressOf<CImagePeer>(handle)->Bitmap());
      util.Begin(row.iAt);
      // A tolerance of 2 lets a decoded value differ a little from the stored one: for example,
      // the JPEG's 128 passes anywhere from 126 to 130.
      EXPECT_NEAR(TInt(util.GetPixel()), TInt(row.iPixel), 2);
    }
  }
}

// Four bytes that no decoder accepts are answered with a zero handle, and the error record carries
// code -8.
TEST_F(ImageRequestTest, FailureAnswersZeroWithTheRecord) {
  RunClient([&] {
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    KIV_ErrorStruct error = {0, nullptr, 0};
    const TUint8 bytes[] = {'B', 'M', 0, 0};
    EXPECT_EQ(session.SendMessageAndWait(EImage_NewFromFileData, AddressValue(bytes), 4, AddressValue(&error), 0), 0);
    EXPECT_EQ(error.error_code, -8);
    // The string is freed only when the record says that the caller owns it.
    if (error.free_error_string) freeNativeString(error.error_string);
    // The server answers the next request as usual.
    EXPECT_EQ(session.SendMessageAndWait(0x0000FFFF, 0, 0, 0, 0), 0);
    session.Close();
  });
}

// While one thread waits for its image, another thread's request is served.
TEST_F(ImageRequestTest, OuterDecodeLetsOtherThreadsThrough) {
  TDecoderScript script;
  script.iFrameInfo.iOverallSizeInPixels = TSize(2, 2);
  script.iFrameInfo.iFrameDisplayMode = EColor16M;
  // With iHold set, the scripted decoder stops partway and waits until Release is called.
  script.iHold = ETrue;
  ScriptedDecoder scripted(script);
  TInt image = 0;
  TBool otherServed = EFalse;
  RunClient([&] {
    std::thread other([&] {
      // The other thread starts only once the first thread's decode is held, so its request
      // reaches a server that is already waiting on that decode.
      scripted.WaitUntilHeld();
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      otherServed = session.SendMessageAndWait(0x0000FFFF, 0, 0, 0, 0) == 0;
      session.Close();
      EXPECT_TRUE(scripted.Release());
    });
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    KIV_ErrorStruct error = {0, nullptr, 0};
    const TUint8 bytes[] = {1, 2, 3};
    image = session.SendMessageAndWait(EImage_NewFromFileData, AddressValue(bytes), 3, AddressValue(&error), 0);
    // otherServed is set before Release, and this answer can only come after Release. So if it is
    // true, the other thread was served while this thread's decode was still held.
    EXPECT_TRUE(otherServed);  // before this thread's answer
    session.Close();
    other.join();
  });
  ASSERT_NE(image, 0);
  // Recorded so that TearDown deletes the image peer.
  iHandles.push_back(image);
}

}  // namespace
