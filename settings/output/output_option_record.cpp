// Record 301 of the template store and the live Jw_cad output options. The record moves
// through a buffer of its own, so the current DXF template is never disturbed by it.
#include "settings/output/output_option_record.h"

#include <iterator>

#include "core/messages.h"
#include "settings/output/template_store.h"
#include "settings/output/template_store_file.h"

using template_store_file::OpenStore;
using template_store_file::StoreStatus;

// Saving copies out of this object and loading copies into it, so both must go through it. A
// record made before the first load carries the start-up values, for example 2 at byte 84.
JwOutputOptionsState QxJwOutputOptions;

void ResetJwOutputOptions() {
  // A fresh object takes its values from the member initialisers, so a new default needs no change
  // here. The stored record keeps its old values until the next save.
  QxJwOutputOptions = JwOutputOptionsState();
}

namespace {

// Each live value and its byte in the record.
struct OptionField {
  uint8_t JwOutputOptionsState::*live;
  uint8_t OutputOptionRecord::*stored;
};
// Saving and loading both walk this table, so they cannot pair a value with different bytes. A
// field without a row would be saved as zero and left unchanged by a load.
constexpr OptionField kOptionFields[] = {
    {&JwOutputOptionsState::JwwVersion, &OutputOptionRecord::JwwVersion},
    {&JwOutputOptionsState::JwwDimensionObjects, &OutputOptionRecord::JwwDimensionObjects},
    {&JwOutputOptionsState::JwfLayerAttributes, &OutputOptionRecord::JwfLayerAttributes},
    {&JwOutputOptionsState::TextFullToHalfAlnum, &OutputOptionRecord::TextFullToHalfAlnum},
    {&JwOutputOptionsState::JwwFillsAsHatching, &OutputOptionRecord::JwwFillsAsHatching},
    {&JwOutputOptionsState::FileCommentScalePaper, &OutputOptionRecord::FileCommentScalePaper},
    {&JwOutputOptionsState::TextHalfToFull, &OutputOptionRecord::TextHalfToFull},
    {&JwOutputOptionsState::JwcFillsLeftOut, &OutputOptionRecord::JwcFillsLeftOut},
    {&JwOutputOptionsState::JwcTextSizeMode, &OutputOptionRecord::JwcTextSizeMode},
    {&JwOutputOptionsState::HiddenLayersLeftOut, &OutputOptionRecord::HiddenLayersLeftOut},
    {&JwOutputOptionsState::JwcTextTypesUnscaled, &OutputOptionRecord::JwcTextTypesUnscaled},
    {&JwOutputOptionsState::QxBatchFormat, &OutputOptionRecord::QxBatchFormat},
    {&JwOutputOptionsState::QxBatchInputKind, &OutputOptionRecord::QxBatchInputKind},
    {&JwOutputOptionsState::LayerNamesSerialOnly, &OutputOptionRecord::LayerNamesSerialOnly},
    {&JwOutputOptionsState::LayerNamesUnique, &OutputOptionRecord::LayerNamesUnique},
    {&JwOutputOptionsState::LayerNamesHalfWidth, &OutputOptionRecord::LayerNamesHalfWidth},
    {&JwOutputOptionsState::LayerNamesSplitGroup, &OutputOptionRecord::LayerNamesSplitGroup},
};
// The count catches a missing row, but not a row that pairs two different fields.
static_assert(std::size(kOptionFields) == 17);

// Opens the store for update, creating it first when it cannot be opened.
// OpenDxfTemplateFile reports what stops it; nothing more is said here.
bool OpenOrCreateStore(plat::fs::File* file) {
  if (OpenStore("r+b", file) == StoreStatus::kOk) return true;
  // Any status but kOk leads here, a damaged store included, and the second open alone decides the
  // result.
  OpenDxfTemplateFile();
  return OpenStore("r+b", file) == StoreStatus::kOk;
}

}  // namespace

OutputOptionRecord MakeOutputOptionRecord() {
  // Zeroing first gives both reserved areas defined bytes; the loop fills just the bytes from 84
  // to 100.
  OutputOptionRecord r = {};
  for (const OptionField& f : kOptionFields) r.*f.stored = QxJwOutputOptions.*f.live;
  return r;
}

void SaveGlobalOptionRecord() {
  plat::fs::File file;
  if (!OpenOrCreateStore(&file)) return;
  OutputOptionRecord record = MakeOutputOptionRecord();
  if (!template_store_file::WriteRecord(file.get(), kOutputOptionRecordIndex, &record)) {
    template_store_file::ReportWriteFailure("SaveGlobalOptionRecord");
    return;
  }
  template_store_file::CloseWrittenStore(&file, "SaveGlobalOptionRecord");
}

void LoadGlobalOptionRecord() {
  plat::fs::File file;
  if (!OpenOrCreateStore(&file)) return;
  // The read goes into a local record, so a failed or partial read returns before any live value
  // has changed.
  OutputOptionRecord r;
  if (!template_store_file::ReadRecord(file.get(), kOutputOptionRecordIndex, &r)) {
    ShowErrorBox("%s を読み込めない", template_store_file::StorePath().c_str());
    return;
  }
  for (const OptionField& f : kOptionFields) QxJwOutputOptions.*f.live = r.*f.stored;
}
