/*
 * Asks before the header templates are rewritten and rewrites both variants, running the second
 * write even when the first has failed, so one bad file does not leave the other stale.
 */
#include "app/output_settings/template_rewrite.h"

#include "core/messages.h"
#include "dxf/header_templates.h"
#include "platform/ui/ui.h"

bool AskRewriteHeaderTemplates() {
  return AskYesNo("%s と %s を書換えします\n実行してよろしいですか？(２つのファイルを直接書換え\n"
                  "していない方は、「はい」を選択されても問題はありません)",
                  DxfLinetypeTemplateName(0, kTemplateNormal),
                  DxfLinetypeTemplateName(2000, kTemplateNormal)) == plat::ui::kIdYes;
}

int RewriteHeaderTemplates() {
  const int plain = WriteDxfLinetypeTemplate(kTemplateNormal);
  const int stroke = WriteDxfLinetypeTemplate(kTemplateStroke);
  return plain == 0 && stroke == 0 ? 0 : -1;
}
