// Configuration records and localized texts for scripts. A script parses a table row into a record
// of its own class with ConfigUtils.ToObject<T>(cells): the shell fills T's public fields in
// declaration order, one cell each, converted by the field's type (Int32, Single, Boolean, String,
// DateTime, their arrays split at ';', List<int[]> and List<List<int[]>>, Lang from the cell's key);
// fields of other types keep their defaults. A row with too few cells raises
// IndexOutOfRangeException, a cell that does not parse FormatException, both naming the field.
using System;
using System.Runtime.CompilerServices;

namespace Veltra
{
    public static class ConfigUtils
    {
        public const char split_default = ';';
        public const char split_item = '_';
        public const char split_item_multi = '#';

        public static T ToObject<T>(string[] cells) where T : class
        {
            return (T)ReadRecord(typeof(T), cells);
        }

        public static object ToObject(Type type, string[] cells)
        {
            return ReadRecord(type, cells);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object ReadRecord(Type type, string[] cells);
    }
}

namespace EditorTools
{
    public enum ELangType
    {
        ZH_CN = 0,
        ZH_TW = 1,
        EN = 2,
        JA = 3,
        KO = 4,
    }

    // The key of a localized text, as records hold their names.
    public class Lang
    {
        public Lang() {}

        public Lang(string key) { this.key = key; }

        public string key { get; set; }

        // The key's text in the current language.
        public string Value
        {
            get { return LangMgr.Text(key); }
        }

        public override string ToString() { return key; }
    }

    // The language tables' texts, reached through EditorMgr.I.Lang.
    public sealed class LangMgr
    {
        internal LangMgr() {}

        // Setting another language refreshes every localized label and stores the choice.
        public ELangType LangType
        {
            get { return (ELangType)GetLangType(); }
            set { SetLangType((int)value); }
        }

        // The text in the current language, each backslash-n a line feed; "" for a null key.
        public string Get(string key) { return Text(key); }

        // The text in `type`, as the table holds it.
        public string Get(string key, ELangType type) { return TextIn(key, (int)type); }

        // Get(key) with "{0}", "{1}", ... filled with the arguments' texts (null ones empty).
        public string GetFormat(string key, params object[] args)
        {
            string text = Text(key);
            for (int i = 0; i < args.Length; i++)
                text = text.Replace("{" + i + "}", args[i] == null ? "" : args[i].ToString());
            return text;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Text(string key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string TextIn(string key, int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetLangType();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLangType(int type);
    }

    public sealed class EditorMgr
    {
        static readonly EditorMgr instance = new EditorMgr();
        readonly LangMgr lang = new LangMgr();

        EditorMgr() {}

        public static EditorMgr I
        {
            get { return instance; }
        }

        public LangMgr Lang
        {
            get { return lang; }
        }
    }
}

// A localized label: shows the hot-fix assembly's text (ILRMainCall.GetLang) for its key.
public sealed class UILangText : Engine.Component
{
    internal UILangText() {}

    // A new key shows its text at once.
    public string Key
    {
        get { return GetKey(id); }
        set { SetKey(id, value); }
    }

    // The label's text.
    public string Value
    {
        get { return GetValue(id); }
        set { SetValue(id, value); }
    }

    public void Refresh() { RefreshText(id); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetKey(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetKey(ulong id, string key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetValue(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetValue(ulong id, string text);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void RefreshText(ulong id);
}
