// Boxed values of every kind, for the text C++ makes of script objects.
using System;
using System.Globalization;
using System.Threading;

namespace HotFix.Tests {
  public enum Colour { Red, Green = 5 }

  [Flags]
  public enum Sides { None = 0, Left = 1, Right = 2 }

  public struct Named {
    public int X;
    public override string ToString() { return "Named(" + X + ")"; }
  }

  public struct Plain {
    public int X;
  }

  public static class Values {
    public static object[] OfEveryKind() {
      Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
      return new object[] {
        true, false, (sbyte)-1, (byte)200, (short)-3, (ushort)4, 42, 5u, (long)7, 8ul, 3.5f, -2.25, 1.5m, 'c',
        new IntPtr(9), new DateTime(2020, 1, 2), TimeSpan.FromSeconds(90), Colour.Green, (Colour)3,
        Sides.Left | Sides.Right, new Named { X = 6 }, new Plain { X = 1 }, (int?)11, null, "text", "",
        new Guid("00000000-0000-0000-0000-000000000001"),
      };
    }
  }
}
