// A hot-fix assembly for the script host's tests, whose behaviour the test picks: through the
// environment variable TARVIK_TEST_SCRIPT for a player process, or SetMode from a test in the
// same process. Modes: "" (behaves), "start-throws", "update-throws", "update-spins".
using System;
using Veltra;

namespace HotFix_Tarvik
{
    public static class Main
    {
        static string mode = Environment.GetEnvironmentVariable("TARVIK_TEST_SCRIPT") ?? "";
        static int frames;
        // Read by the spinning loop on every turn, so that the compiler keeps the loop as written.
        static volatile bool spinning;

        public static void SetMode(string value) { mode = value; }

        public static void Start()
        {
            frames = 0;
            if (mode == "start-throws") throw new InvalidOperationException("start failed on purpose");
            Veltra.CLog.Sys("test hot-fix started in mode '" + mode + "'");
        }

        public static void Update(float deltaTime)
        {
            frames++;
            if (mode == "update-throws") Fail(frames);
            if (mode == "update-spins") Spin();
        }

        static void Fail(int frame) { throw new InvalidOperationException("update failed on purpose in frame " + frame); }

        public static void Spin()
        {
            Veltra.CLog.Sys("test hot-fix spinning");
            spinning = true;
            while (spinning) {}
        }

        public static int FrameCount() { return frames; }

        public static void LogValues()
        {
            Veltra.CLog.Sys("box:", 42, true, 3.5f, 'c', (long)7, new DateTime(2020, 1, 2), "text", null, DayOfWeek.Friday);
        }
    }

    public static class ILRMainCall
    {
        public static string GetLang(string key, int type) { return "[" + key + "]"; }

        public static void OnApplicationQuit() { Veltra.CLog.Sys("test hot-fix: quit after " + Main.FrameCount() + " frames"); }
    }

    public static class CLog
    {
        public static void SetIsShowLog(bool isShow) {}
    }
}

namespace HotFix_Tarvik
{
    // C# 7.2 as the hot-fix build compiles it, and a Debian package's assembly it references.
    public readonly struct Pair
    {
        public readonly int A, B;
        public Pair(int a, int b) { A = a; B = b; }
    }

    public static class LanguageTests
    {
        static int Sum(in Pair pair) => pair.A + pair.B;

        public static string Features()
        {
            Pair zero = default;
            (int count, string name) tuple = (Sum(new Pair(1, 2)), "tuple");
            var (count, name) = tuple;
            int.TryParse("5", out var parsed);
            object boxed = 7;
            string pattern = boxed is int seven ? "int " + seven : "other";
            return $"{Sum(zero)} {count} {name} {parsed} {pattern}";
        }

        public static string Json() { return Newtonsoft.Json.JsonConvert.SerializeObject(new { Name = "test", Count = 2 }); }
    }
}
