#pragma once
// Writes of a download that the processor acknowledges and does not keep: where
// to put such a fault, and whether the download can see it (only where the link
// can read the EEPROM back; the second program EEPROM has no read request).
#include "support/download/DownloadFaultPlans.h"
#include "support/download/DownloadInvariant.h"

#include <string>
#include <vector>

namespace testsupport {

bool IsDownloadWrite(const DownloadRequest& request);
// Whether a write of this kind, not kept, can be found by reading it back.
bool CanBeReadBack(const DownloadRequest& write);
sim::Eeprom EepromWrittenBy(const DownloadRequest& write);
std::string DescribeRequest(const DownloadRequest& request);

// Indices into `requests` of the writes to hit, among those that change what the
// EEPROM held before the download (`before` against `clean`, the memories after the
// same download without faults; a write of the bytes already there changes nothing
// when it is not kept): the first, a third and two thirds of the way, the last before
// the first read (the last directory entry before the read-back), the last (a
// signature or a bank marker), and the first, middle and last write to the second
// program EEPROM when there are any.
std::vector<size_t> UnstoredWritePlaces(const std::vector<DownloadRequest>& requests, const EepromImages& before,
                                        const EepromImages& clean);

// Empty when the memories after a download in which the write was not kept are as
// they must be; else what is wrong. A write that can be read back: a failed download
// by CheckDownloadOutcome. One that cannot: every EEPROM as the clean download leaves
// it except, in the one written, the range of the write that was not kept.
std::string CheckUnstoredWriteOutcome(const DownloadRequest& write, bool twoFileMode, const EepromImages& before,
                                      const EepromImages& clean, const EepromImages& after);

} // namespace testsupport
