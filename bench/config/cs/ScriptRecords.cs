// Script side of the configuration benchmark: the monster table's rows into a script class, once
// through the shell's ConfigUtils.ToObject<T> and once by a plain C# parse of the same cells.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using EditorTools;
using Veltra;

namespace BenchConfig
{
    public class MonsterRow
    {
        public int id;
        public Lang name;
        public int type;
        public int inMapType;
        public int inMapLevel;
        public bool isBoos;
        public float backArg;
        public int extraType;
        public int[] extraArg;
        public int[] sons;
        public float scale;
        public int color;
        public int HP;
        public int attack;
        public float crit;
        public float moveSpeed;
        public float attackSpeed;
        public float modelRadiu;
        public string model;
        public string ai;
        public int[] bullet;
    }

    public static class ScriptRecords
    {
        const char CellSeparator = '\u2234';
        static readonly char[] Rows = { '\n' };

        static int Int(string cell) { return int.Parse(cell, NumberStyles.Integer, CultureInfo.InvariantCulture); }
        static float Float(string cell) { return float.Parse(cell, NumberStyles.Float, CultureInfo.InvariantCulture); }

        static int[] Ints(string cell)
        {
            if (cell.Length == 0) return new int[0];
            string[] pieces = cell.Split(';');
            var values = new int[pieces.Length];
            for (int i = 0; i < pieces.Length; i++) values[i] = Int(pieces[i]);
            return values;
        }

        static MonsterRow ParseRow(string[] c)
        {
            return new MonsterRow
            {
                id = Int(c[0]), name = new Lang(c[1]), type = Int(c[2]), inMapType = Int(c[3]), inMapLevel = Int(c[4]),
                isBoos = bool.Parse(c[5]), backArg = Float(c[6]), extraType = Int(c[7]), extraArg = Ints(c[8]),
                sons = Ints(c[9]), scale = Float(c[10]), color = Int(c[11]), HP = Int(c[12]), attack = Int(c[13]),
                crit = Float(c[14]), moveSpeed = Float(c[15]), attackSpeed = Float(c[16]), modelRadiu = Float(c[17]),
                model = c[18], ai = c[19], bullet = Ints(c[20]),
            };
        }

        // Milliseconds for the whole table; the rows are kept so that neither way can skip work.
        static double Time(string table, Func<string[], MonsterRow> parse, List<MonsterRow> rows)
        {
            rows.Clear();
            var watch = Stopwatch.StartNew();
            foreach (string line in table.Split(Rows, StringSplitOptions.RemoveEmptyEntries))
                rows.Add(parse(line.Split(CellSeparator)));
            return watch.Elapsed.TotalMilliseconds;
        }

        static readonly List<MonsterRow> shellRows = new List<MonsterRow>();
        static readonly List<MonsterRow> scriptRows = new List<MonsterRow>();

        public static double ThroughTheShell(string table) { return Time(table, ConfigUtils.ToObject<MonsterRow>, shellRows); }

        public static double InTheScript(string table) { return Time(table, ParseRow, scriptRows); }

        // Both ways read every row alike (a check of the benchmark itself).
        public static bool SameRows()
        {
            if (shellRows.Count != scriptRows.Count || shellRows.Count == 0) return false;
            for (int i = 0; i < shellRows.Count; i++)
            {
                MonsterRow a = shellRows[i], b = scriptRows[i];
                if (a.id != b.id || a.name.key != b.name.key || a.crit != b.crit || a.model != b.model ||
                    a.bullet.Length != b.bullet.Length || a.isBoos != b.isBoos || a.sons.Length != b.sons.Length)
                    return false;
            }
            return true;
        }
    }
}
