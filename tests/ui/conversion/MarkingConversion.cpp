// A stand-in conversion library for the window tests: each conversion wraps
// the text in marks ("«" and "»" from GB to Big5, "‹" and "›" back), so that
// a test sees which texts were converted and how many times.
#include <cstddef>
#include <cstring>
#include <string>

namespace {

std::size_t Mark(const char* open, const char* close, const char* in, std::size_t inLength, char* out,
                 std::size_t outCapacity) {
  const std::string result = open + std::string(in, inLength) + close;
  if (result.size() <= outCapacity) std::memcpy(out, result.data(), result.size());
  return result.size();
}

}  // namespace

extern "C" {
std::size_t GBtoBIG5(const char* in, std::size_t inLength, char* out, std::size_t outCapacity) {
  return Mark("«", "»", in, inLength, out, outCapacity);
}
std::size_t BIG5toGB(const char* in, std::size_t inLength, char* out, std::size_t outCapacity) {
  return Mark("‹", "›", in, inLength, out, outCapacity);
}
int GetBIG5Data() { return 0; }
int GetGBData() { return 0; }
int SaveOrder() { return 0; }
}
