// The error record's messages made from descriptors.
#include <e32base.h>
#include <euser/heapfail.h>
#include <kiverror.h>
#include <typeconverter.h>

#include <gtest/gtest.h>
#include <heapcells.h>

#include "imagehelpers.h"

#include <climits>
#include <string>

namespace {

_LIT(KBitmapMessage, "Error creating bitmap, platform error code=");
_LIT(KImageMessage, "Error creating image");
_LIT(KCodeMessage, "code=");

struct MessageRow {
  const char* iMessage;
  bool iWithNumber;
  int iNumber;
  const char* iText;
};

class ErrorMessage : public ::testing::TestWithParam<MessageRow> {};

TEST_P(ErrorMessage, CopiesTheMessageAndAppendsTheNumber) {
  const MessageRow& row = GetParam();
  TBuf16<64> message;
  for (const char* c = row.iMessage; *c; ++c) message.Append(TChar(*c));
  KIV_ErrorStruct error = {0, nullptr, 0};
  if (row.iWithNumber) {
    KIV_SetError(&error, -8, message, row.iNumber);
  } else {
    KIV_SetError(&error, -8, message);
  }
  EXPECT_EQ(error.error_code, -8);
  EXPECT_EQ(error.free_error_string, 1);
  EXPECT_EQ(Narrow(error.error_string), row.iText);
  EXPECT_NE(error.error_string, &message);  // a copy of its own
  freeNativeString(error.error_string);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorMessage,
                         ::testing::Values(MessageRow{"x=", true, -1, "x=-1"},
                                           MessageRow{"code=", true, INT_MIN, "code=-2147483648"},
                                           MessageRow{"code=", true, INT_MAX, "code=2147483647"},
                                           MessageRow{"", true, 5, "5"},
                                           MessageRow{"Error creating image", false, 0, "Error creating image"},
                                           MessageRow{"", false, 0, ""}));

TEST(ErrorMessage, WithoutMemoryTheCodeAlone) {
  KIV_ErrorStruct error = {0, nullptr, 0};
  __UHEAP_FAILNEXT(1);
  KIV_SetError(&error, -4, KBitmapMessage, -4);
  __UHEAP_RESET;
  EXPECT_EQ(error.error_code, -4);
  EXPECT_EQ(error.error_string, nullptr);
  EXPECT_EQ(error.free_error_string, 0);
}

// Without a record the copy is made and released: no heap cell stays (the
// sanitizer lanes, where the counts stay 0, see a leak on their own).
TEST(ErrorMessage, WithoutARecordNothingIsKept) {
  const long allocations = HeapAllocations();
  const long alive = HeapCellsAlive();
  KIV_SetError(nullptr, -8, KImageMessage);
  KIV_SetError(nullptr, -8, KCodeMessage, 3);
  EXPECT_EQ(HeapCellsAlive(), alive);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_GE(HeapAllocations(), allocations + 2);
#else
  (void)allocations;
#endif
}

}  // namespace
