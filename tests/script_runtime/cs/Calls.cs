// Script methods the calls tests invoke: one per argument and result kind, and the per-frame entry.

public static class GlobalType {
  public static string Name() { return "global"; }
}

namespace HotFix.Tests {
  public class Box {
    public int Value;
    public Box(int value) { Value = value; }
    public int Get() { return Value; }
    public override string ToString() { return "Box(" + Value + ")"; }
  }

  public struct Point {
    public int X, Y;
  }

  public class Outer {
    public class Inner {
      public static string Name() { return "inner"; }
    }
  }

  public static class Calls {
    public static int AddInt(int a, int b) { return a + b; }
    public static long AddLong(long a, long b) { return a + b; }
    public static float Half(float x) { return x / 2; }
    public static double Twice(double x) { return x * 2; }
    public static bool Not(bool b) { return !b; }
    public static string Join(string a, string b) { return a + "|" + b; }
    public static string NullString() { return null; }
    public static string Describe(object o) { return o == null ? "null" : o.GetType().Name + ":" + o; }
    public static void Nothing() {}

    public static Box MakeBox(int value) { return new Box(value); }
    public static int Unbox(Box box) { return box.Value; }
    public static Point MakePoint(int x, int y) { Point p; p.X = x; p.Y = y; return p; }
    public static int SumPoint(Point p) { return p.X + p.Y; }

    public static int Overloaded(int a) { return a; }
    public static int Overloaded(int a, int b) { return a + b; }

    public static float Total;
    public static int Frames;
    public static void Update(float deltaTime) { Total += deltaTime; Frames++; }
    public static float GetTotal() { return Total; }
    public static int GetFrames() { return Frames; }
    public static int Square(int x) { return x * x; }
  }
}
