/*
 * Checks the printer layer on a real open handle, and the table calls on bare numbers such as 40
 * and 42, which need no open file. The table lives as long as the process and nothing removes
 * entries, so tests run together share its four slots.
 */
#include "printer/device_information.hpp"
#include "printer/printer_device.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

using namespace kluven::printer;

// The null device behind an open handle.
bool IsNullDevice(int handle) {
  struct stat device {};
  struct stat null {};
  // Comparing st_rdev matches the device itself, whatever path was used to open it.
  return ::fstat(handle, &device) == 0 && ::stat("/dev/null", &null) == 0 && device.st_rdev == null.st_rdev &&
         S_ISCHR(device.st_mode);
}

TEST(PrinterDevice, OpensTheNullDeviceForOutputInDefaultMode) {
  OpenPrinterDevice();
  const int handle = PrinterHandle();
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(IsNullDevice(handle));
  EXPECT_EQ(::fcntl(handle, F_GETFL) & O_ACCMODE, O_WRONLY);

  const DeviceInformation information = GetDeviceInformation(handle);
  ASSERT_FALSE(information.failed);
  EXPECT_EQ(information.word, PrinterDefaultInformation);
  EXPECT_EQ(information.word & RawModeBit, 0);
}

// The expected word still has its high byte, although the set call is given only the low one.
TEST(PrinterDevice, RawModeSetsBitFiveAndKeepsTheRest) {
  OpenPrinterDevice();
  SetPrinterRawMode();
  const DeviceInformation information = GetDeviceInformation(PrinterHandle());
  ASSERT_FALSE(information.failed);
  EXPECT_EQ(information.word, PrinterDefaultInformation | RawModeBit);
}

TEST(DeviceInformationCalls, RefuseWhatDosRefuses) {
  EnterDeviceHandle(40, CharacterDeviceBit | NotEndOfFileBit);

  // The calls run while this array is built, so the refused set on 40 has already happened when
  // its word is read back below.
  const struct {
    const char* what;
    DeviceInformation result;
    std::uint16_t errorCode;
  } refusals[] = {
      {"get on a handle never opened", GetDeviceInformation(41), InvalidHandleError},
      {"set on a handle never opened", SetDeviceInformation(41, RawModeBit), InvalidHandleError},
      {"set with a high byte", SetDeviceInformation(40, 0x0100 | RawModeBit), InvalidDataError},
  };
  for (const auto& refusal : refusals) {
    EXPECT_TRUE(refusal.result.failed) << refusal.what;
    EXPECT_EQ(refusal.result.errorCode, refusal.errorCode) << refusal.what;
  }
  EXPECT_EQ(GetDeviceInformation(40).word, CharacterDeviceBit | NotEndOfFileBit) << "a refused set changed the word";
}

TEST(DeviceInformationCalls, SetCannotClearTheCharacterDeviceBit) {
  EnterDeviceHandle(42, CharacterDeviceBit | NotEndOfFileBit);
  // The word goes from 0x00C0 to 0x00A0: bit 6 is cleared because the new low byte lacks it, while
  // bit 7 stays.
  ASSERT_FALSE(SetDeviceInformation(42, RawModeBit).failed);
  EXPECT_EQ(GetDeviceInformation(42).word, CharacterDeviceBit | RawModeBit);
}

}  // namespace
