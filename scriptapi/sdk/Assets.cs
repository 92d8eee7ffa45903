// Assets as scripts see them: loaded from bundles (Veltra.AssetbundleMgr) or the built-in
// resources, shared by everything that uses them. Destroying an asset releases it at once; loading
// it again makes a new one.
using System.Runtime.CompilerServices;

namespace Engine
{
    public class Asset : Object
    {
        internal Asset() {}

        // The asset's name inside its bundle, letter case kept.
        public string Name
        {
            get { return GetName(id); }
        }

        public override string ToString()
        {
            return IsDestroyed ? GetType().Name + " (destroyed)" : GetType().Name + " '" + Name + "'";
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetName(ulong id);
    }

    // Raw text or bytes: configuration tables, JSON documents, assemblies.
    public sealed class TextAsset : Asset
    {
        internal TextAsset() {}

        // The bytes as UTF-8 text.
        public string Text
        {
            get { return GetText(id); }
        }

        public byte[] Bytes
        {
            get { return GetBytes(id); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetText(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern byte[] GetBytes(ulong id);
    }

    // A template of a scene object tree; SceneObject.Instantiate(template) makes a live copy.
    public sealed class ObjectTemplate : Asset
    {
        internal ObjectTemplate() {}
    }

    public sealed class Texture : Asset
    {
        internal Texture() {}

        public int Width
        {
            get { return GetWidth(id); }
        }

        public int Height
        {
            get { return GetHeight(id); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetWidth(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetHeight(ulong id);
    }

    public sealed class Sprite : Asset
    {
        internal Sprite() {}

        // The tag of the sprite atlas that holds the sprite's pixels ("" for none).
        public string AtlasTag
        {
            get { return GetAtlasTag(id); }
        }

        // Where the sprite lies in its texture, in pixels.
        public Rect TextureRect
        {
            get { Rect rect; GetTextureRect(id, out rect); return rect; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetAtlasTag(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetTextureRect(ulong id, out Rect rect);
    }

    public sealed class SpriteAtlas : Asset
    {
        internal SpriteAtlas() {}

        // The tag sprites name their atlas by.
        public string Tag
        {
            get { return GetTag(id); }
        }

        // The names of the atlas's sprites, in the order of its source.
        public string[] SpriteNames
        {
            get { return GetSpriteNames(id); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetTag(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string[] GetSpriteNames(ulong id);
    }

    public sealed class Material : Asset
    {
        internal Material() {}

        public string ShaderName
        {
            get { return GetShaderName(id); }
        }

        public Color MainColor
        {
            get { Color color; GetMainColor(id, out color); return color; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetShaderName(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetMainColor(ulong id, out Color color);
    }

    public sealed class AudioClip : Asset
    {
        internal AudioClip() {}

        // Seconds.
        public float Length
        {
            get { return GetLength(id); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetLength(ulong id);
    }

    // A data asset of the game (level settings, behaviour-tree nodes, ...); classes of the shell
    // that the game's data decodes into derive from it.
    public class DataAsset : Asset
    {
        internal DataAsset() {}
    }
}
