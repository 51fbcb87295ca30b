// The controller classes in-process, with batch classes of the test's own:
// the class references, the result texts, the data module's life and the
// order of the five operations in the table of virtual operations.
#include "framework/SvrController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/TdmBatch.h"

using namespace mcost;

namespace {

// A data module whose run only records what it was given and answers texts
// set by the test.
struct RecordingBatch : TdmBatch {
  // Static, so that the tests can still read the counts after the data modules themselves are
  // gone.
  static inline int made = 0;
  static inline int freed = 0;
  // Kept only to be compared, never to be read through: the object it points to may no longer
  // exist once the run is over.
  static inline const Variant* lastParamsAddress = nullptr;
  static inline Variant lastParams;
  static inline bool throwInRun = false;

  explicit RecordingBatch(TComponent* owner) : TdmBatch(owner) { ++made; }
  ~RecordingBatch() override { ++freed; }

  // The texts are set before the exception is raised, so a failing run leaves them behind for the
  // controller to hand out. The parameters are copied because the reference need not outlive the
  // call.
  void RunBatch(const Variant& params) override {
    lastParamsAddress = &params;
    lastParams = params;
    ++runs;
    ResultCodes = "E;-1; ";
    Messages = "run " + std::to_string(runs) + ": 成本 ✓; ";
    if (throwInRun) throw std::out_of_range("run failed on purpose");
  }
  // Counted for each object and shown in the message, so "run 1" after a release tells a new data
  // module from a reused one.
  int runs = 0;
};

// Has the form that dmBatchClass expects: a plain function standing in for a class reference. The
// new object is handed over as a raw pointer, and the controller frees it.
TdmBatch* NewRecordingBatch(TComponent* owner) { return new RecordingBatch(owner); }

// Sets the class references for one test and puts the earlier ones back.
class SvrController : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both references are globals shared by the whole test program, so they are saved before
    // anything here changes them.
    savedController_ = DLLSvrControllerClass;
    savedBatch_ = dmBatchClass;
    dmBatchClass = &NewRecordingBatch;
    // Static members keep their values from test to test, so the counts must start at zero for
    // each one.
    RecordingBatch::made = RecordingBatch::freed = 0;
    RecordingBatch::throwInRun = false;
    RecordingBatch::lastParamsAddress = nullptr;
  }
  // Runs even when an assertion has ended the test early, so a reference that a test sets to null
  // does not stay null for the next one.
  void TearDown() override {
    DLLSvrControllerClass = savedController_;
    dmBatchClass = savedBatch_;
  }

  static std::u16string Code(TDLLBaseSvrController& c) {
    // A text that is already there shows that the getter replaces the content and does not append
    // to it or leave it alone.
    std::u16string s = u"stale";
    c.GetResultCode(s);
    return s;
  }
  static std::u16string Message(TDLLBaseSvrController& c) {
    std::u16string s = u"stale";
    c.GetResultMessage(s);
    return s;
  }

  // Has the same six elements as the array the host builds, with the batch parameters nested at
  // [3].
  const Variant params = Variant::ArrayOf({"Q1", "C01", "U01", Variant::ArrayOf({"N", "x"}), "CO01", "log"});

 private:
  TDLLSvrControllerClass savedController_ = nullptr;
  TdmBatchClass savedBatch_ = nullptr;
};

TEST_F(SvrController, LoadTimeInitialisationSetsTheControllerClassOnce) {
  ASSERT_NE(DLLSvrControllerClass, nullptr) << "set when the unit was loaded";
  std::unique_ptr<TDLLBaseSvrController> made(CreateSvrController());
  EXPECT_NE(dynamic_cast<TDLLBTSvrCtrller*>(made.get()), nullptr);

  // Clearing the reference and initialising again shows that the unit remembers having run. Were
  // it only to test for null, it would set the class a second time.
  DLLSvrControllerClass = nullptr;
  InitializeSvrControllerUnit();
  EXPECT_EQ(DLLSvrControllerClass, nullptr) << "a second initialisation does nothing";
  try {
    // The delete matters only if a controller is made after all; normally the call throws first.
    delete CreateSvrController();
    FAIL() << "no exception without a controller class";
  } catch (const std::runtime_error& e) {
    // The text is compared in full, including the single carriage return and its spelling, so any
    // change to the message fails here.
    EXPECT_STREQ(e.what(), "KVN DLL Internal Error :\rNot Assign \"DLLSvrControllerClass\" varible");
  }
}

TEST_F(SvrController, EachCreateMakesANewController) {
  // Both controllers are alive at the same time, so equal addresses could not come from reused
  // memory.
  std::unique_ptr<TDLLBaseSvrController> a(CreateSvrController()), b(CreateSvrController());
  EXPECT_NE(a.get(), b.get());
}

TEST_F(SvrController, WithoutABatchClassExecuteRaisesAndTheControllerStaysEmpty) {
  dmBatchClass = nullptr;
  TDLLBTSvrCtrller c;
  try {
    c.Execute(params);
    FAIL() << "no exception without a batch class";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "KVN DLL Internal Error :\rNot Assign \"dmBatchClass\" varible");
  }
  // The failed Execute must leave no half-made state behind: the controller answers as if it had
  // never run, and the same object can be used again below.
  EXPECT_EQ(c.DataModule(), nullptr);
  EXPECT_EQ(Code(c), u"-1");
  EXPECT_EQ(Message(c), u"Com Does not Execute!");

  dmBatchClass = &NewRecordingBatch;
  c.Execute(params);
  EXPECT_NE(c.DataModule(), nullptr) << "a later Execute with the class set creates it";
}

TEST_F(SvrController, ResultTextsFollowTheDataModuleInUtf16) {
  TDLLBTSvrCtrller c;
  c.Initialize();
  EXPECT_EQ(Code(c), u"-1");
  EXPECT_EQ(Message(c), u"Com Does not Execute!");

  c.Execute(params);
  EXPECT_EQ(Code(c), u"E;-1; ");
  // The characters outside ASCII make the conversion visible: each of the three takes three bytes
  // in UTF-8 but a single unit in UTF-16, so copying byte by byte would give nine units for them
  // instead of three.
  EXPECT_EQ(Message(c), u"run 1: 成本 ✓; ") << "UTF-8 of the data module becomes UTF-16";

  c.ReleaseBatch();
  EXPECT_EQ(Code(c), u"-1");
  EXPECT_EQ(Message(c), u"Com Does not Execute!");
}

TEST_F(SvrController, TheRunGetsAPrivateCopyOfTheParameters) {
  TDLLBTSvrCtrller c;
  c.Execute(params);
  // A different address with equal content proves the copy: whatever a run did to its parameters
  // would not reach the caller's array.
  EXPECT_NE(RecordingBatch::lastParamsAddress, &params);
  EXPECT_EQ(RecordingBatch::lastParams, params);
}

TEST_F(SvrController, OneDataModuleServesEveryRunUntilReleased) {
  TDLLBTSvrCtrller c;
  c.Execute(params);
  TdmBatch* first = c.DataModule();
  c.Execute(params);
  EXPECT_EQ(c.DataModule(), first);
  // The cast is valid because SetUp made NewRecordingBatch the only source of data modules in this
  // test.
  EXPECT_EQ(static_cast<RecordingBatch*>(first)->runs, 2);
  EXPECT_EQ(RecordingBatch::made, 1);

  c.ReleaseBatch();
  EXPECT_EQ(c.DataModule(), nullptr);
  EXPECT_EQ(RecordingBatch::freed, 1);
  // Checks that the controller forgets the pointer after freeing it; a second delete would raise
  // the count to 2.
  c.ReleaseBatch();
  EXPECT_EQ(RecordingBatch::freed, 1) << "a second release does nothing";

  c.Execute(params);
  EXPECT_EQ(RecordingBatch::made, 2) << "a run after the release makes a new data module";
  EXPECT_EQ(static_cast<RecordingBatch*>(c.DataModule())->runs, 1);
}

TEST_F(SvrController, FreeingTheControllerReleasesItsDataModule) {
  { TDLLBTSvrCtrller c; }
  // Creating and destroying a controller that never ran makes no data module: Execute is what
  // creates it.
  EXPECT_EQ(RecordingBatch::made, 0) << "nothing is made before a run";
  {
    TDLLBTSvrCtrller c;
    c.Execute(params);
  }
  // The controller has gone out of scope without a ReleaseBatch, so its destructor must have freed
  // the data module.
  EXPECT_EQ(RecordingBatch::freed, 1);
}

TEST_F(SvrController, AnExceptionOfTheRunPassesUnchangedAndTheDataModuleStays) {
  TDLLBTSvrCtrller c;
  RecordingBatch::throwInRun = true;
  // Two checks in one: the inner catch compares the text and rethrows the same exception, and the
  // macro then checks its type.
  EXPECT_THROW(
      {
        try {
          c.Execute(params);
        } catch (const std::out_of_range& e) {
          EXPECT_STREQ(e.what(), "run failed on purpose");
          throw;
        }
      },
      std::out_of_range);
  ASSERT_NE(c.DataModule(), nullptr);
  EXPECT_EQ(Message(c), u"run 1: 成本 ✓; ") << "the texts as far as the run got";
  RecordingBatch::throwInRun = false;
  c.Execute(params);
  // Still one: the data module that failed is used again and not replaced.
  EXPECT_EQ(RecordingBatch::made, 1);
}

// The host calls the five operations by their position in the table of
// virtual operations (Itanium C++ ABI: declaration order, the destructor's
// entries after them). Calling through the raw slots checks that order.
TEST_F(SvrController, TheFiveOperationsTakeTheFirstFiveSlotsInOrder) {
  using StringOp = void (*)(TDLLBaseSvrController*, std::u16string&);
  using ExecuteOp = void (*)(TDLLBaseSvrController*, const Variant&);
  using PlainOp = void (*)(TDLLBaseSvrController*);
  TDLLBaseSvrController* c = new TDLLBTSvrCtrller();
  // Under this ABI the object begins with the pointer to its table of virtual operations, so
  // reading its first word as a pointer gives the table.
  void** table = *reinterpret_cast<void***>(c);

  // A member function receives its object as a hidden first argument, so under this ABI the slot
  // can be called as a plain function with the controller passed first.
  reinterpret_cast<PlainOp>(table[0])(c);  // Initialize
  std::u16string code, msg;
  reinterpret_cast<StringOp>(table[1])(c, code);
  reinterpret_cast<StringOp>(table[2])(c, msg);
  EXPECT_EQ(code, u"-1");
  EXPECT_EQ(msg, u"Com Does not Execute!");

  reinterpret_cast<ExecuteOp>(table[3])(c, params);
  // The count shows that slot 3 really is Execute: no other operation makes a data module.
  EXPECT_EQ(RecordingBatch::made, 1);
  reinterpret_cast<StringOp>(table[2])(c, msg);
  EXPECT_EQ(msg, u"run 1: 成本 ✓; ");

  reinterpret_cast<PlainOp>(table[4])(c);  // ReleaseBatch
  // Checked before the delete, which would free the data module as well and so hide a wrong slot
  // 4.
  EXPECT_EQ(RecordingBatch::freed, 1);
  delete c;
}

}  // namespace
