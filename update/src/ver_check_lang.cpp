/*
 * Looks up the update screen's texts in a translation table, falling back to the Chinese text
 * built into each accessor. The accessors all go through GetLang, which has the table read on
 * first use, finds the row by id and takes the column of defaultLangType. That language is shared
 * state: the first read takes it from the stored settings, and SetLangType, UseLangSYS and Reset
 * also set it. Places such as {0} are returned unfilled for the caller to fill.
 */
#include "update/ver_check_lang.h"

#include <stdexcept>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "ui/ui_mgr.h"

namespace Veltra {
namespace {

using EVLangType = VerCheckLang::EVLangType;

// An absent or null member leaves the optional as it was, which GetLang later treats as no
// translation; a value that is not a string throws.
void ReadMember(const nlohmann::json& json, const char* name, std::optional<std::string>& member) {
  const auto found = json.find(name);
  if (found != json.end() && !found->is_null()) member = found->get<std::string>();
}

// The row's text for `type`; nothing for a language the table has no column for.
const std::optional<std::string>* Column(const VerLangConfig& row, EVLangType type) {
  switch (type) {
    case EVLangType::ZH_CN: return &row.zh_cn;
    case EVLangType::ZH_TW: return &row.zh_tw;
    case EVLangType::EN: return &row.en;
    case EVLangType::JA: return &row.ja;
    case EVLangType::KO: return &row.ko;
  }
  // Reachable because stored numbers are cast to the enum without a range check.
  return nullptr;
}

// Turns the two characters backslash and n into one line break. For a\nb the match is at 1, the
// text shrinks from four characters to three, and the search goes on at 2, just past the inserted
// break.
std::string ExpandLineBreaks(std::string text) {
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  return text;
}

// Japanese and Korean devices get English; only a stored choice selects JA or KO. A language not
// listed leaves the current choice.
std::optional<EVLangType> ForSystemLanguage(Engine::SystemLanguage language) {
  switch (language) {
    case Engine::SystemLanguage::ChineseSimplified: return EVLangType::ZH_CN;
    case Engine::SystemLanguage::ChineseTraditional: return EVLangType::ZH_TW;
    case Engine::SystemLanguage::English:
    case Engine::SystemLanguage::Japanese:
    case Engine::SystemLanguage::Korean: return EVLangType::EN;
    default: return std::nullopt;
  }
}

}  // namespace

void from_json(const nlohmann::json& json, VerLangConfig& row) {
  // Looking up a member in a non-object finds nothing, so without this check such a row would pass
  // as an empty one.
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a translation row must be an object", &json);
  ReadMember(json, "id", row.id);
  ReadMember(json, "zh_cn", row.zh_cn);
  ReadMember(json, "zh_tw", row.zh_tw);
  ReadMember(json, "en", row.en);
  ReadMember(json, "ja", row.ja);
  ReadMember(json, "ko", row.ko);
}

// Each key must equal the row's id in the table, spelling included; otherwise the built-in text is
// shown in every language.
std::string VerCheckLang::InitRes() { return GetLang("InitRes", "初始化资源"); }
std::string VerCheckLang::CheckResInfo() { return GetLang("CheckResInfo", "检测资源信息"); }
std::string VerCheckLang::Confirm() { return GetLang("Confirm", "确定"); }
std::string VerCheckLang::Cancel() { return GetLang("Cancel", "取消"); }
std::string VerCheckLang::ErrorTitle() { return GetLang("ErrorTitle", "错误提示"); }
std::string VerCheckLang::Request_Version_Error() {
  return GetLang("Request_Version_Error", "请求服务器信息失败，可能因为你的网络情况不佳，请检查网络设置，点击确定尝试重新请求!!!");
}
std::string VerCheckLang::Version_Platform_Error() {
  return GetLang("Version_Platform_Error", "服务器平台配置错误，点击确定尝试重新请求!!!");
}
std::string VerCheckLang::Start_Up_Error() { return GetLang("Start_Up_Error", "资源初始化失败，点击确定重新检测资源!!!"); }
std::string VerCheckLang::Script_Start_Error() { return GetLang("Script_Start_Error", "游戏启动失败，请重新启动或联系客服"); }
std::string VerCheckLang::Version_Low() { return GetLang("Version_Low", "当前版本过低，请前往平台更新最新版本!"); }
// The caller fills in the size done, the total size and the speed, in that order.
std::string VerCheckLang::Version_Update() { return GetLang("Version_Update", "正在更新资源 {0}/{1}  速度:{2}/秒"); }
std::string VerCheckLang::Version_Update_Complate() { return GetLang("Version_Update_Complate", "更新完成!!"); }
std::string VerCheckLang::Version_Update_Error() {
  return GetLang("Version_Update_Error", "下载文件失败，可能网络情况不佳,正在重新下载！！！\n{0}");
}
std::string VerCheckLang::Version_Update_MD5Error() {
  return GetLang("Version_Update_MD5Error", "文件MD5效验失败，正在重新下载\n{0}");
}
std::string VerCheckLang::Version_Update_SaveError() {
  return GetLang("Version_Update_SaveError", "保存文件失败，存储空间可能已满或不可写入，正在重试！！！\n{0}");
}
std::string VerCheckLang::Version_Update_SpaceError() {
  return GetLang("Version_Update_SpaceError", "存储空间不足，需要{0}，可用{1}，请清理空间后点击确定重试!!!");
}
std::string VerCheckLang::Version_Update_Confirm_Title() { return GetLang("Version_Update_Confirm_Title", "资源下载"); }
std::string VerCheckLang::Version_Update_Confirm_Content() {
  return GetLang("Version_Update_Confirm_Content", "有资源需要下载,大小{0},\n现在是否开始下载？");
}

const std::map<std::string, VerLangConfig, std::less<>>& VerCheckLang::dicVerLang() {
  if (m_dicVerLang) return *m_dicVerLang;
  // Marked as read before decoding: a faulty table fails one lookup, it is not read again.
  auto& table = m_dicVerLang.emplace();
  if (const auto* asset = Engine::BuiltinResources::Load<Engine::TextAsset>(TableResource)) {
    const auto rows = nlohmann::json::parse(asset->Text()).get<std::vector<VerLangConfig>>();
    for (const VerLangConfig& row : rows) {
      // Rows without an id share one key, so a second one counts as a repeat and throws.
      const std::string id = row.id.value_or("");
      if (!table.emplace(id, row).second) throw std::runtime_error("The translation table repeats the id \"" + id + "\"");
    }
  }
  // Comes after the rows, so a table that throws leaves the language unchanged. The current
  // language is the fallback when none is stored.
  defaultLangType = static_cast<EVLangType>(Engine::StoredSettings::GetInt(LangTypeKey, static_cast<int>(defaultLangType)));
  return table;
}

std::string VerCheckLang::GetLang(std::string_view key, std::string_view defVal) {
  // Must precede the use of defaultLangType below: the first call may replace it with the stored
  // language.
  const auto& table = dicVerLang();
  const auto row = table.find(key);
  if (row == table.end()) return std::string(defVal);
  // A row without this language's text, or a stored language with no column, shows the built-in
  // text rather than an empty one.
  const std::optional<std::string>* text = Column(row->second, defaultLangType);
  if (text == nullptr || !text->has_value()) return std::string(defVal);
  return ExpandLineBreaks(**text);
}

void VerCheckLang::SetLangType(EVLangType value) {
  // An unchanged language is not stored either. After Reset, for instance, an English device gives
  // EN again, so no key is written and the next UseLangSYS asks the device once more.
  if (value == defaultLangType) return;
  defaultLangType = value;
  if (Mgr::UI) Mgr::UI->RefreshLang();
  Engine::StoredSettings::SetInt(LangTypeKey, static_cast<int>(value));
  Engine::StoredSettings::Save();
}

// A stored choice wins over the device's language and is taken over directly, without refreshing
// the UI or saving again.
void VerCheckLang::UseLangSYS() {
  if (Engine::StoredSettings::HasKey(LangTypeKey)) {
    defaultLangType = static_cast<EVLangType>(Engine::StoredSettings::GetInt(LangTypeKey, static_cast<int>(EVLangType::EN)));
    return;
  }
  // For an unlisted language this passes the current one, which SetLangType ignores.
  SetLangType(ForSystemLanguage(Engine::Application::SystemLanguage()).value_or(defaultLangType));
}

// The stored choice survives: the next lookup reads the table and that choice again. References
// obtained from dicVerLang are invalid after this.
void VerCheckLang::Reset() {
  defaultLangType = EVLangType::EN;
  m_dicVerLang.reset();
}

}  // namespace Veltra
