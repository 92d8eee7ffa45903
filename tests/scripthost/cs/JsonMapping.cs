// A hot-fix assembly whose classes the shell's JSON mapper fills and writes: every member kind a
// game's data classes use, and the shapes that must fail cleanly.
using System;
using System.Collections.Generic;
using System.Text;
using Veltra;

namespace HotFix_Tarvik
{
    public enum Rarity { Common, Rare = 5, Epic }
    public enum Tier : byte { Low = 1, High = 200 }

    public struct Point
    {
        public int x;
        public int y;
    }

    public class Drop
    {
        public int item;
        public float rate;
    }

    public class Base
    {
        public int baseValue;
    }

    public class Derived : Base
    {
        public string own;
    }

    public class Item
    {
        public int id;
        public string name;
        public Rarity rarity;
        public Tier tier;
        public long price;
        public ulong big;
        public sbyte small;
        public short level;
        public bool tradable;
        public double weight;
        public char mark;
        public List<string> tags;
        public int[] levels;
        public Drop best;
        public List<Drop> drops;
        public Dictionary<string, int> extra;
        public Dictionary<string, Point> places;
        public Point at;
        public Point[] path;
        public Base owner;
        public string keep = "default";
        public string Title { get; set; }
        int doubled;
        public int Doubled { get { return doubled; } set { doubled = value * 2; } }
        public int Constant { get { return 7; } }
    }

    public class Node
    {
        public string name;
        public List<Node> children;
    }

    public class Throwing
    {
        public int Value { get { return 0; } set { throw new InvalidOperationException("setter refused " + value); } }
    }

    public class WithObject
    {
        public object anything;
    }

    public class NoDefaultConstructor
    {
        public NoDefaultConstructor(int value) {}
    }

    public static class JsonTests
    {
        static string Text(object value)
        {
            if (value == null) return "null";
            if (value is string) return "'" + value + "'";
            if (value is Point) { var p = (Point)value; return "(" + p.x + "," + p.y + ")"; }
            if (value is Drop) { var d = (Drop)value; return "Drop " + d.item + "@" + d.rate.ToString("R"); }
            if (value is Derived) { var d = (Derived)value; return "Derived " + d.baseValue + " " + Text(d.own); }
            if (value is Base) return "Base " + ((Base)value).baseValue;
            var list = value as System.Collections.IEnumerable;
            if (list != null)
            {
                var parts = new List<string>();
                var dictionary = value as System.Collections.IDictionary;
                if (dictionary != null)
                {
                    var keys = new List<string>();
                    foreach (var key in dictionary.Keys) keys.Add((string)key);
                    keys.Sort(StringComparer.Ordinal);
                    foreach (var key in keys) parts.Add(key + ":" + Text(dictionary[key]));
                    return "{" + string.Join(" ", parts) + "}";
                }
                foreach (var item in list) parts.Add(Text(item));
                return "[" + string.Join(" ", parts) + "]";
            }
            return value.ToString();
        }

        static string Describe(Item i)
        {
            var s = new StringBuilder();
            s.Append("id=").Append(i.id).Append(" name=").Append(Text(i.name)).Append(" rarity=").Append(i.rarity)
             .Append(" tier=").Append(i.tier).Append(" price=").Append(i.price).Append(" big=").Append(i.big)
             .Append(" small=").Append(i.small).Append(" level=").Append(i.level).Append(" tradable=").Append(i.tradable)
             .Append(" weight=").Append(i.weight.ToString("R")).Append(" mark=").Append((int)i.mark)
             .Append(" tags=").Append(Text(i.tags)).Append(" levels=").Append(Text(i.levels))
             .Append(" best=").Append(Text(i.best)).Append(" drops=").Append(Text(i.drops))
             .Append(" extra=").Append(Text(i.extra)).Append(" places=").Append(Text(i.places))
             .Append(" at=").Append(Text(i.at)).Append(" path=").Append(Text(i.path)).Append(" owner=").Append(Text(i.owner))
             .Append(" keep=").Append(Text(i.keep)).Append(" Title=").Append(Text(i.Title)).Append(" Doubled=").Append(i.Doubled);
            return s.ToString();
        }

        public static string ReadItem(string json) { return Describe(JsonMapper.ToObject<Item>(json)); }

        public static string ReadItemList(string json)
        {
            var parts = new List<string>();
            foreach (var item in JsonMapper.ToList<Item>(json)) parts.Add(item == null ? "null" : item.id + ":" + Text(item.name));
            return string.Join(" ", parts);
        }

        public static string ReadDropDictionary(string json) { return Text(JsonMapper.ToDictionary<Drop>(json)); }

        // The type by name, for reading documents as any of the test's types.
        static Type TypeNamed(string name)
        {
            switch (name)
            {
                case "int": return typeof(int);
                case "double": return typeof(double);
                case "string": return typeof(string);
                case "Rarity": return typeof(Rarity);
                case "Point": return typeof(Point);
                case "int[]": return typeof(int[]);
                case "Node": return typeof(Node);
                case "Throwing": return typeof(Throwing);
                case "WithObject": return typeof(WithObject);
                case "NoDefaultConstructor": return typeof(NoDefaultConstructor);
                case "Dictionary<int,int>": return typeof(Dictionary<int, int>);
                default: return typeof(Item);
            }
        }

        public static string ReadAs(string json, string type) { return Text(JsonMapper.ToObject(json, TypeNamed(type))); }

        // What reading `json` as `type` throws: "JsonException: <message>", or the type and
        // message of any other exception.
        public static string ReadError(string json, string type)
        {
            try
            {
                JsonMapper.ToObject(json, TypeNamed(type));
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string RoundTrip(string json, bool indented)
        {
            return JsonMapper.ToJson(JsonMapper.ToObject<Item>(json), indented);
        }

        public static string WriteSamples()
        {
            var derivedOwner = new Item { owner = new Derived { baseValue = 3, own = "mine" } };
            var list = new List<Drop> { new Drop { item = 1, rate = 0.1f }, null };
            var dictionary = new Dictionary<string, Rarity> { { "b", Rarity.Epic }, { "a", Rarity.Common } };
            return JsonMapper.ToJson(null) + " " + JsonMapper.ToJson(5) + " " + JsonMapper.ToJson("q\"\n") + " " +
                   JsonMapper.ToJson(Rarity.Rare) + " " + JsonMapper.ToJson(new Point { x = 1, y = -2 }) + " " +
                   JsonMapper.ToJson(list) + " " + JsonMapper.ToJson(dictionary) + " " + JsonMapper.ToJson(new[] { 'a', 'é' }) + " " +
                   JsonMapper.ToJson(derivedOwner.owner);
        }

        // Threads of the script reading and writing at once, in a fresh domain (so that they also
        // race to read the classes' shapes); the number of reads that gave the right values.
        public static int ReadOnThreads(int threads, int reads)
        {
            int right = 0;
            var started = new List<System.Threading.Thread>();
            for (int t = 0; t < threads; ++t)
            {
                int seed = t;
                var thread = new System.Threading.Thread(() =>
                {
                    for (int i = 0; i < reads; ++i)
                    {
                        string json = "[{\"id\":" + (seed * 1000 + i) + ",\"drops\":[{\"item\":" + i + "}],\"extra\":{\"k\":" + i + "}}]";
                        var items = JsonMapper.ToList<Item>(json);
                        bool same = items[0].id == seed * 1000 + i && items[0].drops[0].item == i && items[0].extra["k"] == i &&
                                    JsonMapper.ToJson(items).Contains("\"extra\":{\"k\":" + i + "}");
                        if (same) System.Threading.Interlocked.Increment(ref right);
                    }
                });
                started.Add(thread);
                thread.Start();
            }
            foreach (var thread in started) thread.Join();
            return right;
        }

        public static string WriteCycle()
        {
            var root = new Node { name = "root", children = new List<Node>() };
            root.children.Add(root);
            try
            {
                return JsonMapper.ToJson(root);
            }
            catch (JsonException e)
            {
                return "JsonException: " + e.Message;
            }
        }
    }

    public static class Main
    {
        public static void Start() {}
        public static void Update(float deltaTime) {}
    }

    public static class CLog
    {
        public static void SetIsShowLog(bool isShow) {}
    }
}
