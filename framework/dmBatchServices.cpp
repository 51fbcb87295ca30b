// TdmBatch: message texts, system settings, the back-end services, the
// user-defined-field exchange and the per-program options.
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/AlertLog.h"
#include "common/TextRoutines.h"
#include "framework/BackEndServices.h"
#include "framework/TdmBatch.h"
#include "platform/AsciiText.h"
#include "platform/DispatchObject.h"
#include "platform/OleDate.h"
#include "ui/LanguageFile.h"

namespace mcost::inline framework {

namespace {

// Separates the value and the second value in an option cache entry.
constexpr std::string_view kOptionSeparator = "||#$";

// Names the start step in the alert log entries, both for a service that cannot be created and for
// a failed GetSysInfo.
constexpr const char* kStartPlace = "TdmBatch.StartBackEndServices";

// Creates the service of progId into service unless it exists. On failure the
// service is released, the reason goes to the alert log and to why (when
// given) and false comes back.
bool CreateServiceOnce(Variant& service, const std::string& progId, const char* place, std::string* why = nullptr) {
  // A service that already runs is kept, so calling StartBackEndServices again does not replace
  // it. A caller that wants a fresh one must empty the Variant first, as StartCaseAuditor does.
  if (!service.IsEmpty()) return true;
  try {
    service = CreateBackEndService(progId);
    return true;
  } catch (const std::exception& e) {
    // An empty Variant is the mark for "not running" that GetSysSetting, CallGetTally and the
    // check above test.
    service = Variant();
    WriteAlertFailure("TdmBatch", place, "Creating the service " + progId + " failed", &e);
    if (why != nullptr) *why = e.what();
    return false;
  }
}

// A service's failure text with the reason behind it, so that the result
// texts say what to put right.
std::string WithReason(const std::string& text, const std::string& why) {
  return why.empty() ? text : text + ": " + why;
}

// A new GUID as text without braces: 8-4-4-4-12 upper-case hexadecimal
// digits of a random (version 4) GUID.
std::string NewGuidText() {
  // Building or reading the random device can throw. RunToken catches that and falls back to
  // another token.
  std::random_device device;
  std::uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    const std::uint32_t r = device();
    // Each 32-bit draw fills four bytes, lowest byte first: 0x11223344 becomes 44 33 22 11.
    for (int j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
  }
  // The high half of byte 6 becomes the version digit 4, the low half stays random: 0xA7 becomes
  // 0x47.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 become 10, so the fourth group starts with 8, 9, A or B: 0xFF
  // becomes 0xBF.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  text.reserve(36);
  // Room for two digits and the closing zero that snprintf writes.
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    // Dashes go before bytes 4, 6, 8 and 10. With 32 digits that makes the 36 characters reserved
    // above.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
  }
  return text;
}

}  // namespace

std::string TdmBatch::GetBatchLangMsg(const std::string& key, const std::string& def) const {
  std::string text;
  GetLangMsg(dtServer, "TdmBatch", key, def, text);
  return text;
}

std::string TdmBatch::GetSysSetting(const std::string& key) const {
  // SysSettings is filled from the tally service, so without that service each key reads as empty.
  // A test such as SYS174 == "Y" is then false and the option lookups use the ADMMQ rows.
  if (TallyService.IsEmpty()) return {};
  return SysSettings.Value(key);
}

// The text comes from the first of three sources that is not empty: the MSG column of the row for
// type and code, the trimmed def, or a text made of the type and code themselves. A failed query
// uses none of them: it adds an error and gives an empty text.
std::string TdmBatch::GetMessageText(const std::string& type, const std::string& code, const std::string& def) {
  const std::string_view fallback = TrimText(def);
  std::string text;
  try {
    qryMsg->Close();
    qryMsg->ParamByName("IDType").SetString(type);
    qryMsg->ParamByName("IDCode").SetString(code);
    qryMsg->Open();
    // A row with an empty MSG is treated like no row at all, so def still applies.
    if (!qryMsg->Eof()) text = qryMsg->FieldByName("MSG").AsString();
    qryMsg->Close();
  } catch (const std::exception& e) {
    AddError("(" + std::string(e.what()) + ")");
    return {};
  }
  if (!text.empty()) return text;
  if (!fallback.empty()) return std::string(fallback);
  return "MessageType: " + type + "\rMessageCode: " + code;
}

void TdmBatch::StartBackEndServices() {
  // Either flag starts the same tally service. The settings are cleared and read again on each
  // call, even when the service itself was kept from an earlier one.
  if (ServiceFlags[kServiceTally] || ServiceFlags[kServiceTallyAlt]) {
    SysSettings.Clear();
    std::string why;
    bool started = CreateServiceOnce(TallyService, kTallyProgID, kStartPlace, &why);
    if (started) {
      try {
        const Variant answer = InvokeMethod(TallyService, "GetSysInfo", {Variant(CompanyID)});
        if (!answer.IsEmpty()) {
          // The answer is a two-dimensional array: the second index runs over the settings, and
          // the first picks the name (0) or the value (1). The bounds are taken from the array, so
          // it need not start at 0.
          for (int i = answer.LowBound(2); i <= answer.HighBound(2); ++i) {
            SysSettings.SetValue(answer.At(0, i).AsString(), answer.At(1, i).AsString());
          }
        }
      } catch (const std::exception& e) {
        WriteAlertFailure("TdmBatch", kStartPlace, "GetSysInfo of the tally service failed", &e);
        why = e.what();
        // A service that could not deliver its settings is dropped together with what was read so
        // far. Otherwise a half-filled SysSettings would be used as if complete. The empty Variant
        // also lets a later call create the service again.
        TallyService = Variant();
        SysSettings.Clear();
        started = false;
      }
    }
    if (!started) AddError(WithReason(GetBatchLangMsg("sRunTallyFailed", "无法启动后端柜台(Tally)"), why));
  }
  std::string why;
  // The flag is tested first, so a service that was not asked for is not created. A failure only
  // adds an error, and the checker below is still tried.
  if (ServiceFlags[kServiceAudit] && !CreateServiceOnce(AuditService, kAuditProgID, kStartPlace, &why)) {
    AddError(WithReason(GetBatchLangMsg("sRunTransFailed", "无法启动后端审核员(Veltmark)"), why));
  }
  why.clear();
  if (ServiceFlags[kServiceChecker] && !CreateServiceOnce(CheckerService, kCheckerProgID, kStartPlace, &why)) {
    AddError(WithReason(GetBatchLangMsg("sRunValidFailed", "无法启动后端检查员(Prober)"), why));
  }
}

void TdmBatch::StartCaseAuditor() {
  // On entry CaseKey is the MC005 value to look up. When a row is found it is replaced by that
  // row's MC004, and CaseProgID by MC003. Code after this step must expect the new meaning of
  // CaseKey. Without a row both keep their values, and a CaseProgID set beforehand is still used.
  if (!CaseKey.empty()) {
    SetQuerySQL(*qryMain, "SELECT * FROM $$KVNMC WHERE MC005=:MC005");
    ApplyOwnerPrefix("qryMain");
    OpenQueryWithParams(*qryMain, Variant::ArrayOf({Variant(CaseKey)}));
    if (!qryMain->Eof()) {
      CaseProgID = qryMain->FieldByName("MC003").AsString();
      CaseKey = qryMain->FieldByName("MC004").AsString();
    }
    qryMain->Close();
    qryMain->SQL().Clear();
  }
  if (!TrimText(CaseProgID).empty()) {
    // The audit service started by StartBackEndServices must go first, because CreateServiceOnce
    // leaves a running service alone. If the case's own service cannot be created, AuditService
    // stays empty: the former one is not brought back.
    AuditService = Variant();
    if (!CreateServiceOnce(AuditService, CaseProgID, "TdmBatch.StartCaseAuditor")) {
      const std::string text = GetBatchLangMsg("sRunModiTransFailed", "无法启动个案后端审核员(%s)");
      // The first "%s" is replaced by hand, so other percent signs in a translated text have no
      // effect. "Cannot start (%s)" with the id "A.B" becomes "Cannot start (A.B)", and a text
      // without "%s" is used unchanged.
      const std::size_t at = text.find("%s");
      AddError(at == std::string::npos ? text : text.substr(0, at) + CaseProgID + text.substr(at + 2));
    }
  }
}

void TdmBatch::RequireEdition9(const char* member) const {
  // Only Edition7 is turned away; any other edition passes. The batch id goes into the message
  // when there is one.
  if (Edition() == BatchEdition::Edition7) {
    throw std::logic_error(std::string("TdmBatch::") + member +
                           " does not exist in a batch data module of edition 7 (" +
                           (BatchID.empty() ? std::string("no batch id yet") : "batch " + BatchID) + ")");
  }
}

Variant TdmBatch::CallGetTally(const std::string& name, const Variant& args) {
  RequireEdition9("CallGetTally");
  // Without a tally service the caller gets an empty Variant and no exception.
  if (TallyService.IsEmpty()) return Variant();
  // GetTally takes the function name, its arguments and an array of company and database name, in
  // this order.
  return InvokeMethod(TallyService, "GetTally",
                      {Variant(name), args, Variant::ArrayOf({Variant(CompanyID), Variant(DatabaseName)})});
}

bool TdmBatch::UpdateUDFFields() {
  RequireEdition9("UpdateUDFFields");
  // An empty UDFAnswer means success without a call. Otherwise the tally service gets the run
  // token and its answer decides.
  if (UDFAnswer.empty()) return true;
  return CallGetTally("DoUpdateUDFFields", Variant::ArrayOf({Variant(RunToken())})).AsBoolean();
}

const std::string& TdmBatch::RunToken() {
  RequireEdition9("RunToken");
  // The token is made on first use and then kept, so each caller of this data module gets the same
  // text.
  if (runToken_.empty()) {
    try {
      runToken_ = NewGuidText();
    } catch (const std::exception&) {
      // No source of random numbers: a token unique enough for one batch.
      runToken_ = BatchID + "-" + DefaultDateTimeText(NowOleDate());
    }
  }
  return runToken_;
}

void TdmBatch::GetProgramOptionValue(const std::string& code, const std::string& key, Variant& result) {
  RequireEdition9("GetProgramOptionValue");
  // The answer has two elements: [0] is "0" when a row was found and "N" when not, [1] is the
  // value or empty. GetProgramOption fills its answer differently, with the value itself in [0].
  result = Variant::Array(0, 1);
  // The database name is pasted into the SQL text below and cannot be passed as a parameter, so it
  // has to be checked before that.
  RequirePlainDatabaseName(DatabaseName, "database name");
  // A row of the key itself comes before the "****" row that serves any key.
  const bool qws = GetSysSetting("SYS174") == "Y";
  std::string sql = qws ? "SELECT MC001, MC002, MC006 FROM $$QWSMC QWSMC WHERE MC001=:MC001 AND "
                          "(MC002=:MC002 OR MC002='****') ORDER BY MC002 DESC"
                        : "SELECT MQ001, MQ002, MQ003 FROM $$ADMMQ ADMMQ WHERE MQ001=:MQ001 AND "
                          "(MQ002=:MQ002 OR MQ002='****') ORDER BY MQ002 DESC";
  // With the database D1, "$$ADMMQ" becomes "D1..ADMMQ"; the alias after it has no "$$" and stays.
  sql = ReplaceAll(sql, "$$", DatabaseName + "..", false);
  // A query of its own on dbBatch, so a result open in qryMain or qryTemp is not disturbed.
  TKvADOQuery query;
  query.SetConnection(dbBatch);
  query.SQL().Add(sql);
  query.Param(0).SetString(code);
  query.Param(1).SetString(key);
  query.Open();
  if (!query.Eof()) {
    result[0] = Variant("0");
    // The third column, MC006 or MQ003, is the one GetProgramOption reads for kind 3.
    result[1] = Variant(query.Fields(2).AsString());
  } else {
    result[0] = Variant("N");
    result[1] = Variant("");
  }
}

// Picks the value column by kind, reads the general switch once, then answers from OptionCache and
// queries only for an entry not yet there. The answer is the value, "N" when there is none, and a
// second value.
void TdmBatch::GetProgramOption(const std::string& code, const std::string& key, int kind, Variant& result) {
  // Edition 7 has only the ADMMQ rows.
  const bool qws = Edition() != BatchEdition::Edition7 && GetSysSetting("SYS174") == "Y";
  const char* valueColumn = nullptr;
  if (qws) {
    switch (kind) {
      case 0:
        // The option rows of this kind have no value column: no option.
        result = Variant::ArrayOf({Variant("N"), Variant("")});
        return;
      case 1: valueColumn = "MC008"; break;
      case 2: valueColumn = "MC007"; break;
      case 3: valueColumn = "MC006"; break;
      // An unknown kind leaves result as the caller passed it, here and in the other switch.
      default: return;
    }
  } else {
    switch (kind) {
      case 0: valueColumn = "MQ008"; break;
      case 1: valueColumn = "MQ007"; break;
      case 2: valueColumn = "MQ006"; break;
      case 3: valueColumn = "MQ003"; break;
      default: return;
    }
  }
  result = Variant::ArrayOf({Variant("N"), Variant("")});

  const std::string upperCode = UpperAscii(TrimText(code));
  const std::string trimmedKey(TrimText(key));
  // Code " ab01 ", key "X" and kind 3 on the ADMMQ rows give "AB01-X-MQ003". The column name keeps
  // the kinds apart, and also the two tables, as their column names differ.
  const std::string cacheKey = upperCode + "-" + trimmedKey + "-" + valueColumn;

  const bool firstCall = !OptionCache.has_value();
  if (firstCall) {
    // The switch is read once per data module, before the cache is made: a
    // failed read is tried again by the next call.
    SetQuerySQL(*qryTemp, "SELECT MA060 FROM $$CMSMA");
    ApplyOwnerPrefix("qryTemp");
    qryTemp->Open();
    OptionsSwitch = qryTemp->Eof() ? std::string() : qryTemp->FieldByName("MA060").AsString();
    qryTemp->Close();
    OptionCache.emplace();
  }
  // Any switch value but "Y", also a CMSMA without rows, turns the options off: the answer stays
  // "N" and empty.
  if (TrimText(OptionsSwitch) != "Y") return;

  // A stored entry is never blank: it holds the separator or is "N". A blank one therefore means
  // not asked yet, and a lookup that found no row is not repeated.
  if (firstCall || TrimText(OptionCache->Value(cacheKey)).empty()) {
    const std::string sql =
        qws ? std::string("SELECT TOP 1 ") + valueColumn +
                  ", MC009 FROM $$QWSMC WHERE MC001=:MC001 AND (MC002=:MC002 OR MC002='****') ORDER BY MC002 DESC"
            : std::string("SELECT TOP 1 ") + valueColumn +
                  ", MQ004 FROM $$ADMMQ WHERE MQ001=:MQ001 AND (MQ002=:MQ002 OR MQ002='****') ORDER BY MQ002 DESC";
    SetQuerySQL(*qryTemp, sql);
    ApplyOwnerPrefix("qryTemp");
    OpenQueryWithParams(*qryTemp, Variant::ArrayOf({Variant(upperCode), Variant(trimmedKey)}));
    if (!qryTemp->Eof()) {
      OptionCache->SetValue(
          cacheKey, qryTemp->Fields(0).AsString() + std::string(kOptionSeparator) + qryTemp->Fields(1).AsString());
    } else {
      OptionCache->SetValue(cacheKey, "N");
    }
    qryTemp->Close();
  }

  const std::string& entry = OptionCache->Value(cacheKey);
  const std::string value = GetDelimitedField(entry, kOptionSeparator, 1);
  // The entry "5||#$7" gives "5" and "7". A blank value is answered as "N", the same as no row.
  result[0] = Variant(TrimText(value).empty() ? std::string("N") : value);
  result[1] = Variant(GetDelimitedField(entry, kOptionSeparator, 2));
}

}  // namespace mcost::inline framework
