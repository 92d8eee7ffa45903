// Records of script classes read from table rows, and localized labels driven from a script
// (config_records_test.cpp).
using System;
using System.Collections.Generic;
using System.Text;
using Engine;
using Veltra;

namespace HotFix_Tarvik
{
    public class MonsterRow
    {
        public int id;
        public string name;
        public float speed;
        public bool boss;
        public long big;
        public short small;
        public byte tiny;
        public double exact;
        public DateTime born;
        public int[] drops;
        public string[] tags;
        public List<int[]> waves;
        public List<List<int[]>> groups;
        public EditorTools.Lang title;
        public Vector3 notInTheTable;
        public static int notAField;
        int hidden = 5;

        public int Hidden { get { return hidden; } }
    }

    public class EmptyRow {}

    public static class ConfigTests
    {
        static string Join(int[] values) { return "[" + string.Join(",", values) + "]"; }

        static string Join(List<int[]> arrays)
        {
            var parts = new List<string>();
            foreach (int[] array in arrays) parts.Add(Join(array));
            return "[" + string.Join(",", parts) + "]";
        }

        // The row's cells are separated by '|'; the answer lists every field as the script sees it.
        public static string ParseMonster(string row)
        {
            MonsterRow m = ConfigUtils.ToObject<MonsterRow>(row.Split('|'));
            var text = new StringBuilder();
            text.Append(m.id).Append(' ').Append(m.name).Append(' ').Append(m.speed).Append(' ').Append(m.boss);
            text.Append(' ').Append(m.big).Append(' ').Append(m.small).Append(' ').Append(m.tiny).Append(' ').Append(m.exact);
            text.Append(' ').Append(m.born.ToString("yyyy-MM-dd HH:mm:ss")).Append(' ').Append(Join(m.drops));
            text.Append(' ').Append(string.Join("/", m.tags)).Append(' ').Append(Join(m.waves));
            text.Append(' ');
            foreach (List<int[]> group in m.groups) text.Append(Join(group));
            text.Append(' ').Append(m.title == null ? "null" : m.title.key).Append(' ').Append(m.notInTheTable);
            text.Append(' ').Append(m.Hidden);
            return text.ToString();
        }

        public static bool EmptyRecordReadsNoCell()
        {
            return ConfigUtils.ToObject<EmptyRow>(new string[0]) != null;
        }

        public static void SetLabelKey(string objectName, string key)
        {
            SceneObject.Find(objectName).GetComponent<UILangText>().Key = key;
        }

        public static string LabelValue(string objectName)
        {
            return SceneObject.Find(objectName).GetComponent<UILangText>().Value;
        }
    }
}
