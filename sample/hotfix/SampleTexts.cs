// The sample game's texts: the language table and the monster table, read from the delimited
// configuration bundle into classes of the game's own with ConfigUtils.ToObject<T>. Localized
// labels (UILangText) ask for their texts through ILRMainCall.GetLang, which answers from here in
// the language the player chose (kept in stored settings).
using System.Collections.Generic;
using Engine;
using EditorTools;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public class LanguageRow
    {
        public string id;
        public string zh_cn;
        public string zh_tw;
        public string en;
        public string ja;
        public string ko;

        public string In(ELangType language)
        {
            switch (language)
            {
                case ELangType.ZH_CN: return zh_cn;
                case ELangType.ZH_TW: return zh_tw;
                case ELangType.JA: return ja;
                case ELangType.KO: return ko;
                default: return en;
            }
        }
    }

    // The columns of the monster table the sample reads; the rest keep their defaults.
    public class MonsterRow
    {
        public int id;
        public Lang name;
        public int type;
    }

    public static class SampleTexts
    {
        public const string LanguageKey = "sample.language";
        const string Bundle = "Data/ConfigDelimited";
        const char CellSeparator = '\u2234';

        static readonly Dictionary<string, LanguageRow> texts = new Dictionary<string, LanguageRow>();
        static readonly List<MonsterRow> monsters = new List<MonsterRow>();

        public static ELangType Language { get; private set; } = ELangType.EN;

        public static List<MonsterRow> Monsters { get { return monsters; } }

        public static async CTask Load()
        {
            Language = (ELangType)StoredSettings.GetInt(LanguageKey, (int)ELangType.EN);
            TextAsset languages = await Mgr.Assetbundle.LoadAsset<TextAsset>(Bundle, "LanguageConfig");
            foreach (string[] cells in Rows(languages))
            {
                LanguageRow row = ConfigUtils.ToObject<LanguageRow>(cells);
                texts[row.id] = row;
            }
            TextAsset monsterTable = await Mgr.Assetbundle.LoadAsset<TextAsset>(Bundle, "MonsterConfig");
            foreach (string[] cells in Rows(monsterTable)) monsters.Add(ConfigUtils.ToObject<MonsterRow>(cells));
        }

        static IEnumerable<string[]> Rows(TextAsset table)
        {
            if (table == null) yield break;
            foreach (string line in table.Text.Split('\n'))
            {
                string row = line.TrimEnd('\r');
                if (row.Length > 0) yield return row.Split(CellSeparator);
            }
        }

        // The key's text in the chosen language ("\n" in the table is a line break); the key in
        // brackets when the table has none, so a missing text is visible on screen.
        public static string Get(string key)
        {
            LanguageRow row;
            if (key == null || !texts.TryGetValue(key, out row)) return "[" + key + "]";
            return row.In(Language).Replace("\\n", "\n");
        }

        // The next language of the table's five; every localized label shows it at once.
        public static void NextLanguage()
        {
            Language = (ELangType)(((int)Language + 1) % 5);
            StoredSettings.SetInt(LanguageKey, (int)Language);
            StoredSettings.Save();
            Mgr.UI.RefreshLang();
        }
    }
}
