// Rows of requests that a client thread sends through the channel to the
// real server and peers, as a Java thread does. A row addresses an object
// of the test (made by request in the same client thread) or 0, sends one
// request and expects its answer; when the client is done, this thread,
// where the peers live, reads back the object the row changed (or the one
// it made) and compares it with the row's expected state.
//
// The test names its objects by numbers and says how each is made: by a
// request whose arguments are again objects or values (a maker), or by
// this thread before the client runs (a value given to Keep). Shared(n) is
// object n made once for the whole test; Fresh(n) is a new object n of the
// row's own.
#ifndef REQUESTROWS_H
#define REQUESTROWS_H

#include <gtest/gtest.h>
#include <kivaddress.h>
#include <kivrequests.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "requestserver.h"

namespace requestrows {

// Argument values at and above these stand for the test's objects.
constexpr TInt KShared = 0x7E000000;
constexpr TInt KFresh = 0x7E010000;
constexpr TInt Shared(TInt aObject) { return KShared + aObject; }
constexpr TInt Fresh(TInt aObject) { return KFresh + aObject; }

// The answer of a creating row: a new object, which is then read back
// and at the end disposed of with the row's dispose code.
constexpr TInt KNew = 0x7E020000;
// Any answer but 0.
constexpr TInt KSome = 0x7E020001;
// The slot of a row whose object is read back: the answer's.
constexpr TInt KReadAnswer = 4;

// A request to a new object (its i0) that sets it up: i1 to i3.
struct TThen {
  TInt iCode;
  TInt iArgs[3] = {};
};

// How an object is made: a request, then perhaps a few requests to the new
// object that set it up, and the code that disposes of it (0: nothing, an
// object that another one owns).
struct TMaker {
  TInt iObject;
  const char* iName;
  TInt iCode;
  TInt iArgs[4];
  TInt iDisposeCode = EWidget_Dispose;
  TThen iThen[4] = {};
};

// A kind whose operations without a row go to a new object aObject.
struct TUnknownCase {
  const char* iName;
  TInt iKind;
  TInt iObject;
  std::set<TInt> iListed;
};

inline std::string UnknownCaseName(const ::testing::TestParamInfo<TUnknownCase>& aInfo) { return aInfo.param.iName; }

struct TRowCase {
  const char* iName;
  TInt iCode;
  TInt iArgs[4] = {};            // i0 to i3
  TInt iAnswer = 0;              // a value, an object, KNew or KSome
  const char* iState = nullptr;  // the object of slot iRead (or the new one) read back
  TInt iRead = 0;
  TInt iDisposeCode = EWidget_Dispose;
};

class RequestRowTest : public RequestServerTest {
protected:
  // A row as sent: its arguments and answer, and the answer it expects.
  struct TSent {
    const TRowCase* iRow;
    TInt iArgs[4];
    TInt iAnswer;
    TInt iExpected;
  };

  void TearDown() override {
    // Last made first: children before their parents.
    for (auto it = iMade.rbegin(); it != iMade.rend(); ++it) {
      if (it->second != 0) Dispose(it->first, it->second);
    }
    RequestServerTest::TearDown();
  }

  // Disposes of an object made by request: by a request of this thread's
  // own client unless the test knows better.
  virtual void Dispose(TInt aHandle, TInt aDisposeCode) {
    TRAPD(error, iServer->ServiceDispatchL(aDisposeCode, aHandle, 0, 0, 0));
    EXPECT_EQ(error, KErrNone) << std::hex << aDisposeCode;
  }

  // The makers of the test's objects, and the objects made in this thread.
  void Makers(std::vector<TMaker> aMakers) {
    for (const TMaker& maker : aMakers) iMakers[maker.iObject] = maker;
  }
  void Keep(TInt aObject, TInt aValue, const char* aName) {
    iShared[aObject] = aValue;
    iNames[aValue] = aName;
  }

  // The object or value an argument stands for; a client thread's call.
  TInt Resolve(TTestSession& aSession, TInt aArg) {
    if (aArg >= KShared && aArg < KFresh) {
      const TInt object = aArg - KShared;
      auto at = iShared.find(object);
      if (at != iShared.end()) return at->second;
      return iShared[object] = Make(aSession, object);
    }
    if (aArg >= KFresh && aArg < KNew) return Make(aSession, aArg - KFresh);
    return aArg;
  }

  // Sends every row from one client thread; answers what each addressed.
  std::vector<TSent> SendRows(const std::vector<const TRowCase*>& aRows) {
    std::vector<TSent> sent;
    Client([&](TTestSession& aSession) {
      for (const TRowCase* row : aRows) {
        TInt args[4];
        for (TInt i = 0; i < 4; ++i) args[i] = Resolve(aSession, row->iArgs[i]);
        const TInt answer = aSession.SendMessageAndWait(row->iCode, args[0], args[1], args[2], args[3]);
        if (row->iAnswer == KNew && answer != 0) iMade.push_back({answer, row->iDisposeCode});
        if (row->iAnswer == KNew) iMadeBy[answer] = row->iCode;
        const TInt expected = row->iAnswer == KNew || row->iAnswer == KSome ? 0 : Resolve(aSession, row->iAnswer);
        sent.push_back({row, {args[0], args[1], args[2], args[3]}, answer, expected});
      }
    });
    return sent;
  }

  // Sends the rows and checks each answer and the state read back.
  void Check(const std::vector<TRowCase>& aRows) {
    std::vector<const TRowCase*> rows;
    for (const TRowCase& row : aRows) rows.push_back(&row);
    for (const TSent& sent : SendRows(rows)) {
      SCOPED_TRACE(sent.iRow->iName);
      const TBool some = sent.iRow->iAnswer == KNew || sent.iRow->iAnswer == KSome;
      if (some) {
        ASSERT_NE(sent.iAnswer, 0);
      } else {
        EXPECT_EQ(sent.iAnswer, sent.iExpected);
      }
      if (!sent.iRow->iState) continue;
      const TBool answer = sent.iRow->iAnswer == KNew || sent.iRow->iRead == KReadAnswer;
      const TInt object = answer ? sent.iAnswer : sent.iArgs[sent.iRow->iRead];
      EXPECT_EQ(ReadBack(object, sent.iRow->iState), sent.iRow->iState);
    }
  }

  // Every operation 0 to 0x20 of the kind that the rows do not list, on a
  // new object: each answers 0, and the object reads back as it did
  // before.
  void CheckUnknownOps(const TUnknownCase& aCase) {
    TInt target = 0;
    Client([&](TTestSession& aSession) { target = Resolve(aSession, Fresh(aCase.iObject)); });
    const std::string before = Describe(target);
    Client([&](TTestSession& aSession) {
      for (TInt op = 0; op <= 0x20; ++op) {
        if (aCase.iListed.count(op)) continue;
        const TInt code = aCase.iKind | op;
        EXPECT_EQ(aSession.SendMessageAndWait(code, target, 1, 2, 3), 0) << std::hex << code;
      }
    });
    EXPECT_EQ(Describe(target), before) << aCase.iName;
  }

  // Each row sent with i0 = 0 answers 0 (and calls nothing, which would
  // not come back).
  void CheckWithoutObject(const std::vector<TRowCase>& aRows) {
    Client([&](TTestSession& aSession) {
      for (const TRowCase& row : aRows) {
        TInt args[4] = {0};
        for (TInt i = 1; i < 4; ++i) args[i] = Resolve(aSession, row.iArgs[i]);
        EXPECT_EQ(aSession.SendMessageAndWait(row.iCode, 0, args[1], args[2], args[3]), 0) << row.iName;
      }
    });
  }

  // The object's state as the test reads it, in this thread.
  virtual std::string Describe(TInt aHandle) = 0;
  // What a row compares with its expected state: all of it here.
  virtual std::string ReadBack(TInt aHandle, const std::string& /*aExpected*/) { return Describe(aHandle); }

  // The code of the request that made an object, 0 for one the test kept.
  TInt MadeBy(TInt aHandle) const {
    auto at = iMadeBy.find(aHandle);
    return at == iMadeBy.end() ? 0 : at->second;
  }

  // Shared object n, 0 while it has not been made.
  TInt SharedObject(TInt aObject) const {
    auto at = iShared.find(aObject);
    return at == iShared.end() ? 0 : at->second;
  }

  // The name of one of the test's objects, "?" for another.
  std::string Name(TInt aHandle) const {
    auto at = iNames.find(aHandle);
    return at == iNames.end() ? (aHandle ? "?" : "none") : at->second;
  }

private:
  TInt Make(TTestSession& aSession, TInt aObject) {
    auto at = iMakers.find(aObject);
    EXPECT_NE(at, iMakers.end()) << "no maker of object " << aObject;
    if (at == iMakers.end()) return 0;
    const TMaker& maker = at->second;
    TInt args[4];
    for (TInt i = 0; i < 4; ++i) args[i] = Resolve(aSession, maker.iArgs[i]);
    const TInt made = aSession.SendMessageAndWait(maker.iCode, args[0], args[1], args[2], args[3]);
    EXPECT_NE(made, 0) << maker.iName;
    if (!made) return 0;
    iMade.push_back({made, maker.iDisposeCode});
    iNames[made] = maker.iName;
    iMadeBy[made] = maker.iCode;
    for (const TThen& then : maker.iThen) {
      if (!then.iCode) break;
      for (TInt i = 0; i < 3; ++i) args[i] = Resolve(aSession, then.iArgs[i]);
      aSession.SendMessageAndWait(then.iCode, made, args[0], args[1], args[2]);
    }
    return made;
  }

  std::map<TInt, TMaker> iMakers;
  std::map<TInt, TInt> iShared;
  std::map<TInt, std::string> iNames;
  std::map<TInt, TInt> iMadeBy;
  std::vector<std::pair<TInt, TInt>> iMade;  // handle, dispose code
};

// A test's fixture with a kind of unknown operations as its parameter.
template <typename TFixture>
class UnknownOpsTest : public TFixture, public ::testing::WithParamInterface<TUnknownCase> {};

}  // namespace requestrows

#endif
