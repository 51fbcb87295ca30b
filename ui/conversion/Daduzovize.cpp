// The GB/Big5 conversion library: simplified to traditional Chinese
// ("Hans-Hant") and back ("Hant-Hans") on UTF-8 text, with ICU's
// transliterators. The code converter of the user-interface library loads it
// at run time from the client folder.
//
// The two conversions take the text in[0..inLength) and write the converted
// text to out (outCapacity bytes, no terminating zero). They answer the
// length of the converted text; when it is more than outCapacity nothing
// was written and the caller asks again with that much room. They answer
// kConversionFailed when the text is not UTF-8 or ICU cannot convert it.
// Characters without another form (Latin letters, digits, punctuation) pass
// unchanged.
//
// GetBIG5Data, GetGBData and SaveOrder are the library's further entry
// points; this library keeps no tables of its own, so they answer 0.
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace mcost::inline ui {

namespace {

constexpr std::size_t kConversionFailed = static_cast<std::size_t>(-1);

// One transliterator per direction and thread, made at the first call.
struct TTransliterators {
  std::unique_ptr<icu::Transliterator> hansHant, hantHans;
};

TTransliterators& ThreadTransliterators() {
  thread_local TTransliterators transliterators;
  return transliterators;
}

icu::Transliterator* TransliteratorOf(const char* id) {
  TTransliterators& all = ThreadTransliterators();
  std::unique_ptr<icu::Transliterator>& slot = std::strcmp(id, "Hans-Hant") == 0 ? all.hansHant : all.hantHans;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Transliterator* made =
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status);
    if (U_SUCCESS(status)) {
      slot.reset(made);
    } else {
      delete made;  // what a failed creation may still have made
    }
  }
  return slot.get();
}

std::size_t Convert(const char* id, const char* in, std::size_t inLength, char* out, std::size_t outCapacity) {
  if (in == nullptr && inLength != 0) return kConversionFailed;
  if (inLength > static_cast<std::size_t>(INT32_MAX)) return kConversionFailed;
  // Decode strictly: a text that is not UTF-8 is refused, never altered.
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  u_strFromUTF8(nullptr, 0, &units, in, static_cast<int32_t>(inLength), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return kConversionFailed;
  icu::UnicodeString text;
  status = U_ZERO_ERROR;
  u_strFromUTF8(text.getBuffer(units), units, nullptr, in, static_cast<int32_t>(inLength), &status);
  text.releaseBuffer(units);
  if (U_FAILURE(status)) return kConversionFailed;

  icu::Transliterator* transliterator = TransliteratorOf(id);
  if (transliterator == nullptr) return kConversionFailed;
  transliterator->transliterate(text);
  std::string result;
  text.toUTF8String(result);
  if (result.size() <= outCapacity) std::copy(result.begin(), result.end(), out);
  return result.size();
}

}  // namespace

}  // namespace mcost::inline ui

extern "C" {

__attribute__((visibility("default"))) std::size_t GBtoBIG5(const char* in, std::size_t inLength, char* out,
                                                            std::size_t outCapacity) {
  return mcost::Convert("Hans-Hant", in, inLength, out, outCapacity);
}

__attribute__((visibility("default"))) std::size_t BIG5toGB(const char* in, std::size_t inLength, char* out,
                                                            std::size_t outCapacity) {
  return mcost::Convert("Hant-Hans", in, inLength, out, outCapacity);
}

__attribute__((visibility("default"))) int GetBIG5Data() { return 0; }
__attribute__((visibility("default"))) int GetGBData() { return 0; }
__attribute__((visibility("default"))) int SaveOrder() { return 0; }

}  // extern "C"
