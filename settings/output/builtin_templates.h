// The records the program makes itself: the record every new store is filled with, the
// eleven built-in DXF templates, the DWG templates made from them, the DWG reset values,
// and the store's header and option path record as created.
#pragma once

#include "settings/output/dxf_template_record.h"
#include "settings/output/template_store.h"

// Zero except the line pattern pitch and the text height and width corrections (100 %)
// and the point and leader circle diameters (0.4 mm): every record of a new store.
DxfTemplateRecord CreatedTemplateRecord();
// Built-in DXF template n (1-11) with its name and description lines; any other n gives
// the created record.
DxfTemplateRecord BuiltinDxfTemplate(int n);
// The values the DWG reset button puts into the current DWG template for DWG version 0-3
// (R12, R13, R14, 2000); any other version gives those of version 0.
DxfTemplateRecord DwgTemplateInitialValues(int version);

// DWG templates 1-4 as made from DXF templates 2-5 (`source`): the description lines of a
// user template and DWG version k (0-3).
DxfTemplateRecord DwgTemplateFromDxf(const DxfTemplateRecord& source, int k);
// DWG templates 5-200 as made from DWG template 4 (`last`): the 2000 settings with DWG
// version 3, named "設定(n)" with n the DWG template number.
DxfTemplateRecord DwgUserTemplate(const DxfTemplateRecord& last, int n);

// Name and description texts (CP932), cut to their fields without splitting a character.
void SetTemplateName(DxfTemplateRecord* record, const std::string& cp932);
void SetTemplateDescription(DxfTemplateRecord* record, int line, const std::string& cp932);
// "設定(n)", the name of user template n.
std::string UserTemplateName(int n);
// The name as text: at most 20 bytes, cut without splitting a double-byte character.
std::string TemplateName(const DxfTemplateRecord& record);

// Record 0 and record 302 of a new store.
DxfTemplateHeader NewStoreHeader();
OptionPathRecord NewOptionPathRecord();
