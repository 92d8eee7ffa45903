// The gameplay components and data assets from scripts (animators_test.cpp): joystick events into
// script handlers, the sprite animation and LookRotation steered, behaviour trees and skeleton
// data loaded from bundles and read.
using System;
using System.Collections.Generic;
using System.Globalization;
using Engine;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public static class AnimatorTests
    {
        static readonly List<string> notes = new List<string>();
        static int extraMoves;

        public static string Notes() { return string.Join("; ", notes); }

        public static int ExtraMoves() { return extraMoves; }

        static string F(float value) { return value.ToString("0.###", CultureInfo.InvariantCulture); }

        // What a game does with its steering stick: constant speed, a note of every event, and a
        // second move handler added with +=.
        public static void Steer(JoystickComponent stick)
        {
            stick.IsConstantSpeed = true;
            stick.onDragState = dragging => notes.Add("drag " + dragging + " " + stick.isDrag);
            stick.onMove = (move, deltaTime) => notes.Add("move " + F(move.x) + "," + F(move.y) + " dt " + F(deltaTime));
            stick.onMove += (move, deltaTime) => extraMoves++;
            notes.Add("constant " + stick.IsConstantSpeed + ", follow " + stick.IsFollowMouse);
        }

        public static void SteerFaultily(JoystickComponent stick)
        {
            stick.onMove = (move, deltaTime) => { throw new InvalidOperationException("no way to go"); };
            stick.onDragState = dragging => notes.Add("drag " + dragging);
        }

        // A handler that takes itself off the event while it runs.
        public static void SteerOnce(JoystickComponent stick)
        {
            stick.onDragState = dragging =>
            {
                stick.onDragState = null;
                notes.Add("once " + dragging);
            };
        }

        public static void LetGo(JoystickComponent stick)
        {
            stick.onMove = null;
            notes.Add("handler " + (stick.onMove == null));
        }

        public static void StopAnimation(SpriteAnimation animation, int stopIndex)
        {
            animation.Stop(stopIndex);
            notes.Add("stopped at " + animation.index + " of " + animation.FrameCount + ", playing " + animation.isPlay);
        }

        public static void PlayAnimation(SpriteAnimation animation, float interval)
        {
            animation.interval = interval;
            animation.Play();
            notes.Add("playing " + animation.isPlay + " every " + F(animation.interval));
        }

        public static void Aim(LookRotation look)
        {
            Vector3 forward = look.Forward;
            Vector3 up = look.Upwards;
            notes.Add("was " + F(forward.z) + " / " + F(up.x));
            look.Forward = new Vector3(1, 0, 0);
            look.Upwards = new Vector3(0, 0, 1);
        }

        static string Describe(BTNodeValue node)
        {
            string text = node.NodeType + (node.scriptName != "" ? " " + node.scriptName : "");
            if (node.sacriptArgs != null)
            {
                string[] numbers = Array.ConvertAll(node.sacriptArgs, F);
                text += "(" + string.Join(",", numbers) + ")";
            }
            if (node.childNodeList.Count > 0)
                text += " [" + string.Join(" ", node.childNodeList.ConvertAll(Describe)) + "]";
            return text;
        }

        public static async CTask ReadTree()
        {
            BTNodeAsset tree = await Mgr.Assetbundle.LoadAsset<BTNodeAsset>("Data/BT/Monster.asset", "Monster");
            BTNodeValue root = tree.nodeValue;
            BTNodeValue attack = root.childNodeList[0].childNodeList[1];
            notes.Add(tree.Name + ": " + Describe(root));
            notes.Add("root " + root.isRootNode + ", attack released " + attack.isRelease + ", at " + F(root.childNodeList[0].position.x) +
                      "," + F(root.childNodeList[0].position.height) + ", default at " + F(attack.position.x));
            notes.Add("same nodes " + ReferenceEquals(root, tree.nodeValue));
        }

        // A behaviour tree asked for as another data class.
        public static async CTask ReadTreeAsSkeleton()
        {
            SkeletonDataAsset wrong = await Mgr.Assetbundle.LoadAsset<SkeletonDataAsset>("Data/BT/Monster.asset", "Monster");
            notes.Add("as skeleton " + (wrong == null));
        }

        public static async CTask ReadSkeleton(string skeletonName)
        {
            SkeletonDataAsset skeleton = await Mgr.Assetbundle.LoadAsset<SkeletonDataAsset>(
                SkeletonDataAsset.BundlePath(skeletonName), SkeletonDataAsset.AssetName(skeletonName));
            if (skeleton == null)
                notes.Add("no skeleton");
            else
                Describe(skeleton);
        }

        static void Describe(SkeletonDataAsset skeleton)
        {
            notes.Add(skeleton.Name + " x" + F(skeleton.Scale) + " mix " + F(skeleton.DefaultMix) + " atlas " + string.Join(",", skeleton.AtlasAssets));
            notes.Add("bones " + string.Join(",", skeleton.BoneNames) + " slots " + string.Join(",", skeleton.SlotNames) + " skins " +
                      string.Join(",", skeleton.Skins));
            List<string> animations = new List<string>();
            foreach (string animation in skeleton.AnimationNames) animations.Add(animation + " " + F(skeleton.AnimationDuration(animation)) + "s");
            notes.Add(string.Join(", ", animations));
            try
            {
                skeleton.AnimationDuration("fly");
            }
            catch (ArgumentException exception)
            {
                notes.Add(exception.Message);
            }
        }
    }
}
