#include "core/write_failure.h"

#include <cerrno>
#include <cstdio>

#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

// The reasons of the failures a user can meet and act on; others by their number.
const char* ReasonUtf8(int err) {
  switch (err) {
    case 0:
      return "書き込みに失敗しました";
    case ENOENT:
      return "フォルダがありません";
    case ENOTDIR:
      return "フォルダの途中にフォルダでないものがあります";
    case ENOSPC:
      return "ディスクの空き容量が足りません";
    case EDQUOT:
      return "ディスクの使用量の上限(クォータ)に達しています";
    case EFBIG:
      return "ファイルの大きさの上限(ulimit -f)を超えます";
    case EACCES:
    case EPERM:
      return "書き込みが許可されていません";
    case EROFS:
      return "読み取り専用のディスクです";
    case EISDIR:
    case ENOTSUP:
      return "通常のファイルではありません";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ELOOP:
      return "リンクが多すぎるか循環しています";
    case EIO:
      return "ディスクの読み書きでエラーが起きました";
    case EMFILE:
    case ENFILE:
      return "開いているファイルが多すぎます";
    case ENOMEM:
      return "メモリが足りません";
    case EBUSY:
    case ETXTBSY:
      return "ほかのプログラムが使用中です";
    case EILSEQ:
      return "名前にこのシステムで扱えない文字があります";
    default:
      return nullptr;
  }
}

std::string FolderOf(const char* path) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(path);
  return parts.drive + parts.folder;
}

}  // namespace

std::string WriteFailureReason(int err) {
  if (const char* reason = ReasonUtf8(err)) return plat::text::Cp932Literal(reason);
  char text[64];
  std::snprintf(text, sizeof text, "書き込みに失敗しました(エラー番号 %d)", err);
  return plat::text::Cp932Literal(text);
}

void ShowOutputWriteFailure(const char* output, int err) {
  // Said of the output, a missing folder or a refused permission can be told more exactly.
  const char* own = nullptr;
  if (err == ENOENT) {
    // A link whose target folder is gone fails as a missing folder: the link is what to mend.
    own = plat::fs::IsLink(output) ? "リンク先のフォルダがありません(リンクが切れています)"
                                   : "保存先のフォルダがありません";
  } else if (err == EACCES || err == EPERM) {
    own = plat::fs::Exists(output) ? "ファイルの書き込みが禁止されています"
                                   : "保存先のフォルダに書き込む権限がありません";
  }
  const std::string reason = own ? plat::text::Cp932Literal(own) : WriteFailureReason(err);
  ShowErrorBox("%s\nを保存できませんでした。\n%s。", output, reason.c_str());
}

void ShowWorkFileWriteFailure(const char* drawing, const char* work_file, int err, bool reading) {
  const std::string folder = FolderOf(work_file);
  const std::string reason = WriteFailureReason(err);
  if (reading) {
    ShowErrorBox("%s\nを読み込めませんでした。\n作業フォルダ %s に書き込めません: %s。", drawing,
                 folder.c_str(), reason.c_str());
  } else {
    ShowErrorBox("%s\nを保存できませんでした。\n作業フォルダ %s に書き込めません: %s。", drawing,
                 folder.c_str(), reason.c_str());
  }
}
