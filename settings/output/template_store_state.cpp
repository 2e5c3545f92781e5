// The template store's process-wide state and the text-lineweight code of the current
// template.
#include "settings/output/template_store.h"

TemplateStoreState QxTemplateStore;

void ResetTemplateStore() {
  QxTemplateStore = TemplateStoreState();
}

int TextLineweightCode(int choice) {
  if (choice < 0 || choice >= kTextLineweightChoices) return TextLineweightCodes[0];
  return TextLineweightCodes[choice];
}

void SetDxfTextLineweight() {
  QxTemplateStore.DxfTextLineweight =
      TextLineweightCode(QxTemplateStore.CurrentDxfTemplate.text_lineweight);
}
